#include "calc/numeric.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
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

// Unicode's white space beyond ASCII, in UTF-8: the no-break and thin spaces that spreadsheets,
// web pages and terminals put on the clipboard, and the rest of the kind.
constexpr std::string_view kWideSpaces[] = {"\u0085", "\u00a0", "\u1680", "\u2000", "\u2001",
                                            "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
                                            "\u2007", "\u2008", "\u2009", "\u200a", "\u2028",
                                            "\u2029", "\u202f", "\u205f", "\u3000"};

bool IsAsciiSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');  // space, tab, LF, VT, FF, CR
}

enum class End { Front, Back };

// The byte length of the white space character at that end of the text, 0 if none.
std::size_t SpaceAt(std::string_view text, End end) {
  if (text.empty()) return 0;
  const char c = end == End::Front ? text.front() : text.back();
  if (IsAsciiSpace(c)) return 1;
  if (static_cast<unsigned char>(c) < 0x80) return 0;
  for (const std::string_view space : kWideSpaces)
    if (end == End::Front ? text.starts_with(space) : text.ends_with(space)) return space.size();
  return 0;
}

std::string_view TrimWhiteSpace(std::string_view text) {
  while (const std::size_t n = SpaceAt(text, End::Front)) text.remove_prefix(n);
  while (const std::size_t n = SpaceAt(text, End::Back)) text.remove_suffix(n);
  return text;
}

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

// Clinger's fast path, for numbers as people type them: up to 15 digits make an integer that a
// double holds exactly, and so does a power of ten up to 1e22; one IEEE division or
// multiplication of the two is then the correctly rounded value.
std::optional<double> ExactQuotient(std::string_view integer, std::string_view fraction,
                                    std::int64_t exponent) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (integer.size() + fraction.size() > 15) return std::nullopt;
  const std::int64_t power = exponent - static_cast<std::int64_t>(fraction.size());
  if (power < -22 || power > 22) return std::nullopt;
  std::uint64_t digits = 0;
  for (char c : integer) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  for (char c : fraction) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  const double w = static_cast<double>(digits);
  return power < 0 ? w / kPowersOfTen[-power] : w * kPowersOfTen[power];
}

}  // namespace

double TextToNumber(std::string_view text, const NumberFormat& format) {
  text = TrimWhiteSpace(text);

  const std::string_view separator =
      format.decimalSeparator.empty() ? std::string_view(".") : format.decimalSeparator;
  // People type a point for a decimal wherever their keyboard has one; it is read so unless the
  // locale groups digits with it, where "1.000" would silently become 1.
  const bool pointToo = separator != "." && format.groupSeparator != ".";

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

  if (const auto quick = ExactQuotient(integer, fraction, exponent))
    return negative ? -*quick : *quick;

  // std::from_chars reads "digits.digitsE-n" in every locale and rounds correctly. Typed numbers
  // are short: build that text on the stack, and on the heap only for very long ones.
  const std::size_t needed = integer.size() + fraction.size() + 24;
  std::array<char, 128> stack;
  std::string heap;
  char* const begin = needed <= stack.size() ? stack.data() : (heap.resize(needed), heap.data());
  char* end = begin;
  end = integer.empty() ? (*end = '0', end + 1) : std::copy(integer.begin(), integer.end(), end);
  *end++ = '.';
  end = std::copy(fraction.begin(), fraction.end(), end);
  if (exponent != 0) {
    *end++ = 'e';
    end = std::to_chars(end, begin + needed, exponent).ptr;
  }

  double value = 0;
  const auto [last, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc::result_out_of_range) {
    if (DecimalMagnitude(integer, fraction, exponent) > 0) throw RunFailure(RunError::Overflow);
    value = 0;  // below half the smallest subnormal: the nearest double is zero
  } else if (ec != std::errc() || last != end) {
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
