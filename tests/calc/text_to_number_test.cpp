#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <variant>

#include "calc/numeric.h"
#include "tests/calc/number_formats.h"

namespace {

using calc::NumberFormat;
using calc::RunError;
using calc::RunFailure;
using calc::TextToNumber;

using number_formats::kArabic;
using number_formats::kEnglish;
using number_formats::kFinnish;
using number_formats::kGerman;

using Expected = std::variant<double, RunError>;

Expected Read(const std::string& text, const NumberFormat& format) {
  try {
    return TextToNumber(text, format);
  } catch (const RunFailure& failure) {
    return failure.error();
  }
}

// Doubles compare bit for bit, so -0 differs from 0 and a subnormal from zero.
bool Same(const Expected& a, const Expected& b) {
  if (a.index() != b.index()) return false;
  if (const double* x = std::get_if<double>(&a))
    return std::bit_cast<std::uint64_t>(*x) == std::bit_cast<std::uint64_t>(std::get<double>(b));
  return std::get<RunError>(a) == std::get<RunError>(b);
}

std::string Show(const Expected& e) {
  if (const double* x = std::get_if<double>(&e)) return std::to_string(*x);
  return "error " + std::to_string(static_cast<int>(std::get<RunError>(e)));
}

TEST(TextToNumber, ReadsTheGrammarAndRefusesEverythingElse) {
  const double smallestSubnormal = std::nextafter(0.0, 1.0);
  const struct {
    std::string text;
    const NumberFormat& format;
    Expected expected;
  } cases[] = {
      {"80", kFinnish, 80.0},
      {"  80  ", kFinnish, 80.0},
      {"2,5", kFinnish, 2.5},
      {"2.5", kFinnish, 2.5},  // a point reads too where it cannot be a group separator
      {"2.5", NumberFormat{","}, 2.5},
      {"2.5", NumberFormat{}, 2.5},  // no format known: the point convention
      {"2,5", NumberFormat{}, RunError::TypeMismatch},
      {"2.5", kEnglish, 2.5},
      {"2,5", kGerman, 2.5},
      {"2.5", kGerman, RunError::TypeMismatch},  // in German a point groups digits: never guess
      {"1.000", kGerman, RunError::TypeMismatch},
      {"2\u066b5", kArabic, 2.5},
      {"2.5", kArabic, 2.5},  // the point of a Latin keyboard
      {"2,5", kArabic, RunError::TypeMismatch},
      {"+3", kFinnish, 3.0},
      {"-0,05", kFinnish, -0.05},
      {"-0", kFinnish, -0.0},
      {",5", kFinnish, 0.5},
      {"5,", kFinnish, 5.0},
      {"1e3", kFinnish, 1000.0},
      {"1E+3", kFinnish, 1000.0},
      {"2,5e-1", kFinnish, 0.25},
      {"007", kFinnish, 7.0},
      {"0,1", kFinnish, 0.1},
      {"1,7976931348623157e308", kFinnish, 1.7976931348623157e308},
      {"1e-400", kFinnish, 0.0},  // below the double range: the nearest double
      {"-1e-400", kFinnish, -0.0},
      {"4,9406564584124654e-324", kFinnish, smallestSubnormal},
      {"0e999999999999999999999", kFinnish, 0.0},
      {"1e-99999999999999999999", kFinnish, 0.0},
      {"1e309", kFinnish, RunError::Overflow},
      {"-1e309", kFinnish, RunError::Overflow},
      {"1,8e308", kFinnish, RunError::Overflow},
      {"1e99999999999999999999", kFinnish, RunError::Overflow},
      {"", kFinnish, RunError::TypeMismatch},
      {"   ", kFinnish, RunError::TypeMismatch},
      {"abc", kFinnish, RunError::TypeMismatch},
      // White space at either end is a blank, whatever kind a paste brings; inside, an error.
      {"\t80", kFinnish, 80.0},
      {"80\n", kFinnish, 80.0},
      {"80\r\n", kFinnish, 80.0},
      {"\v80\f", kFinnish, 80.0},
      {"\u00a080\u00a0", kFinnish, 80.0},
      {"2,5\u202f", kFinnish, 2.5},
      {"\u3000\u2009-80\u2007\u205f\u1680\u0085\u2028", kFinnish, -80.0},
      {" \u00a0\t\u202f", kFinnish, RunError::TypeMismatch},
      {"8 0", kFinnish, RunError::TypeMismatch},
      {"8\t0", kFinnish, RunError::TypeMismatch},
      {"1\u00a0000", kFinnish, RunError::TypeMismatch},
      {"- 80", kFinnish, RunError::TypeMismatch},
      {"80\u200b", kFinnish, RunError::TypeMismatch},  // zero width, not white space
      {"80\xc2", kFinnish, RunError::TypeMismatch},    // half a no-break space
      {"\xa0"
       "80",
       kFinnish, RunError::TypeMismatch},
      {"2,5,1", kFinnish, RunError::TypeMismatch},
      {"1.2,3", kFinnish, RunError::TypeMismatch},
      {"2,,5", kFinnish, RunError::TypeMismatch},
      {"1,5", kEnglish, RunError::TypeMismatch},  // a comma may be grouping: never guess
      {",", kFinnish, RunError::TypeMismatch},
      {"+", kFinnish, RunError::TypeMismatch},
      {"-", kFinnish, RunError::TypeMismatch},
      {"--1", kFinnish, RunError::TypeMismatch},
      {"1e", kFinnish, RunError::TypeMismatch},
      {"1e+", kFinnish, RunError::TypeMismatch},
      {"e5", kFinnish, RunError::TypeMismatch},
      {"1e5,5", kFinnish, RunError::TypeMismatch},
      {"inf", kFinnish, RunError::TypeMismatch},
      {"nan", kFinnish, RunError::TypeMismatch},
      {"Infinity", kEnglish, RunError::TypeMismatch},
      {"0x10", kEnglish, RunError::TypeMismatch},
      {"1 000", kFinnish, RunError::TypeMismatch},
      {std::string("5\0", 2), kFinnish, RunError::TypeMismatch},
  };
  for (const auto& c : cases) {
    const Expected got = Read(c.text, c.format);
    EXPECT_TRUE(Same(got, c.expected))
        << '"' << c.text << "\" gave " << Show(got) << ", expected " << Show(c.expected);
  }
}

// Every character Unicode calls white space is a blank at either end, alone or next to others.
TEST(TextToNumber, SkipsEveryWhiteSpaceCharacterAtEitherEnd) {
  const std::string spaces[] = {
      " ",      "\t",     "\n",     "\v",     "\f",     "\r",     "\u0085", "\u00a0", "\u1680",
      "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
      "\u2009", "\u200a", "\u2028", "\u2029", "\u202f", "\u205f", "\u3000"};
  for (std::size_t i = 0; i < std::size(spaces); ++i) {
    const std::string& space = spaces[i];
    for (const std::string& text : {space + "2,5", "2,5" + space, space + space + "2,5" + space}) {
      const Expected got = Read(text, kFinnish);
      EXPECT_TRUE(Same(got, 2.5)) << "space " << i << " in \"" << text << "\" gave " << Show(got);
    }
  }
}

// Random texts that follow the grammar, in the Finnish convention, against the C library's
// correctly rounded strtod in the "C" locale (comma swapped for a point).
TEST(TextToNumber, MatchesStrtodBitForBit) {
  std::mt19937_64 random(20261213);
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  auto digits = [&](int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s.push_back(static_cast<char>('0' + pick(0, 9)));
    return s;
  };
  for (int i = 0; i < 200'000; ++i) {
    std::string text;
    if (pick(0, 3) == 0) text.push_back(pick(0, 1) ? '+' : '-');
    // Mostly short numbers as people type them, sometimes long ones that need every digit.
    const int longest = pick(0, 9) == 0 ? 40 : 6;
    const std::string integer = digits(pick(0, longest));
    std::string fraction = digits(pick(integer.empty() ? 1 : 0, longest));
    text += integer;
    if (!fraction.empty() || pick(0, 4) == 0) text += "," + fraction;
    if (pick(0, 2) == 0) {
      text += pick(0, 1) ? 'e' : 'E';
      const int sign = pick(0, 2);
      if (sign) text.push_back(sign == 1 ? '+' : '-');
      text += std::to_string(pick(0, 9) == 0 ? pick(280, 360) : pick(0, 30));
    }
    std::string c = text;
    if (const auto comma = c.find(','); comma != std::string::npos) c[comma] = '.';
    errno = 0;
    const double reference = std::strtod(c.c_str(), nullptr);
    const Expected expected =
        std::isinf(reference) ? Expected(RunError::Overflow) : Expected(reference);
    const Expected got = Read(text, kFinnish);
    ASSERT_TRUE(Same(got, expected))
        << '"' << text << "\" gave " << Show(got) << ", strtod " << Show(expected);
  }
}

}  // namespace
