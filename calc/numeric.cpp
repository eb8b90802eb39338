#include "calc/numeric.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

// Every figure depends on each operation being rounded on its own.
#ifdef __FAST_MATH__
#error "The calculation core must not be built with -ffast-math."
#endif

namespace calc {

const char* RunFailure::what() const noexcept {
  switch (error_) {
    case RunError::Overflow:
      return "overflow";
    case RunError::DivisionByZero:
      return "division by zero";
    case RunError::TypeMismatch:
      return "type mismatch";
  }
  return "run error";
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TakeDigits(std::string_view text, std::size_t& pos) {
  const std::size_t begin = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return text.substr(begin, pos - begin);
}

// Reads the exponent's digits, saturating far beyond any exponent a double can need.
std::int64_t SaturatedExponent(std::string_view digits, bool negative) {
  constexpr std::int64_t kLimit = 1'000'000'000;
  std::int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > kLimit) {
      value = kLimit;
      break;
    }
  }
  return negative ? -value : value;
}

// Decimal exponent E such that the number lies in [10^(E-1), 10^E); the digits hold a nonzero.
std::int64_t DecimalMagnitude(std::string_view integer, std::string_view fraction,
                              std::int64_t exponent) {
  const std::size_t firstNonZero = integer.find_first_not_of('0');
  if (firstNonZero != std::string_view::npos)
    return exponent + static_cast<std::int64_t>(integer.size() - firstNonZero);
  return exponent - static_cast<std::int64_t>(fraction.find_first_not_of('0'));
}

}  // namespace

double TextToNumber(std::string_view text, const NumberFormat& format) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) throw RunFailure(RunError::TypeMismatch);
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);

  const std::string_view separator =
      format.decimalSeparator.empty() ? std::string_view(".") : format.decimalSeparator;
  // Where the separator is a comma, a point can mean nothing else, and people type both.
  const bool pointToo = separator == ",";

  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  const std::string_view integer = TakeDigits(text, pos);
  std::string_view fraction;
  if (text.substr(pos).starts_with(separator)) {
    pos += separator.size();
    fraction = TakeDigits(text, pos);
  } else if (pointToo && pos < text.size() && text[pos] == '.') {
    ++pos;
    fraction = TakeDigits(text, pos);
  }
  if (integer.empty() && fraction.empty()) throw RunFailure(RunError::TypeMismatch);

  std::int64_t exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool exponentNegative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
      exponentNegative = text[pos++] == '-';
    const std::string_view digits = TakeDigits(text, pos);
    if (digits.empty()) throw RunFailure(RunError::TypeMismatch);
    exponent = SaturatedExponent(digits, exponentNegative);
  }
  if (pos != text.size()) throw RunFailure(RunError::TypeMismatch);

  // std::from_chars reads "digits.digitsE±n" in every locale and rounds correctly.
  std::string plain;
  plain.reserve(integer.size() + fraction.size() + 16);
  plain.append(integer.empty() ? std::string_view("0") : integer);
  plain.push_back('.');
  plain.append(fraction);
  if (exponent != 0) plain.append("e").append(std::to_string(exponent));

  double value = 0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (DecimalMagnitude(integer, fraction, exponent) > 0) throw RunFailure(RunError::Overflow);
    value = 0;  // below half the smallest subnormal: the nearest double is zero
  } else if (ec != std::errc() || end != plain.data() + plain.size()) {
    throw RunFailure(RunError::TypeMismatch);
  }
  return negative ? -value : value;
}

std::int16_t ToInteger(double x) {
  if (std::isnan(x)) throw RunFailure(RunError::Overflow);
  // The rounding mode is never changed, so this is to nearest with halves to even.
  const double rounded = std::nearbyint(x);
  if (rounded < -32768.0 || rounded > 32767.0) throw RunFailure(RunError::Overflow);
  return static_cast<std::int16_t>(rounded);
}

std::string SingleToText(float v, const NumberFormat& format) {
  if (v == 0) return "0";
  char buffer[64];
  if (!std::isfinite(v)) {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
  }
  // "-d.dddddde±x": seven significant digits of the value's exact binary value, rounded.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 6);
  const std::string_view scientific(buffer, result.ptr - buffer);
  const bool negative = scientific.front() == '-';
  const std::size_t mantissaBegin = negative ? 1 : 0;
  const std::size_t e = scientific.find('e');

  std::string digits;
  for (char c : scientific.substr(mantissaBegin, e - mantissaBegin))
    if (c != '.') digits.push_back(c);
  digits.erase(digits.find_last_not_of('0') + 1);  // the first digit is never zero

  int exponent = 0;
  const std::string_view exponentText = scientific.substr(e + 1);
  std::from_chars(exponentText.data() + (exponentText.front() == '+'),
                  exponentText.data() + exponentText.size(), exponent);

  const std::string_view separator =
      format.decimalSeparator.empty() ? std::string_view(".") : format.decimalSeparator;
  std::string text = negative ? "-" : "";
  if (exponent < 0) {
    text.append("0").append(separator).append(static_cast<std::size_t>(-exponent - 1), '0');
    text.append(digits);
  } else {
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      text.append(digits).append(integerDigits - digits.size(), '0');
    } else {
      text.append(digits, 0, integerDigits).append(separator).append(digits, integerDigits);
    }
  }
  return text;
}

std::string IntegerToText(std::int16_t k) {
  return std::to_string(k);
}

}  // namespace calc
