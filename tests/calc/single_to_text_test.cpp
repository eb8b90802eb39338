#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calc/numeric.h"

namespace {

using calc::NumberFormat;
using calc::SingleToText;

// The exact decimal value of k / divisor in its shortest form, by integer arithmetic only.
std::string ExactDecimal(int k, int divisor, const std::string& separator) {
  std::string text = k < 0 ? "-" : "";
  const int magnitude = k < 0 ? -k : k;
  text += std::to_string(magnitude / divisor);
  std::string fraction = std::to_string(magnitude % divisor + divisor).substr(1);
  fraction.erase(fraction.find_last_not_of('0') + 1);
  if (!fraction.empty()) text += separator + fraction;
  return text;
}

// Every figure the program shows is a 16-bit count of tenths or hundredths divided in single
// precision; check them all, in both conventions.
TEST(SingleToText, WritesEveryTenthAndHundredthExactly) {
  for (const std::string separator : {",", "."}) {
    const NumberFormat format{separator};
    for (int divisor : {10, 100}) {
      for (int k = INT16_MIN; k <= INT16_MAX; ++k) {
        const float s = static_cast<float>(k) / static_cast<float>(divisor);
        const std::string expected = ExactDecimal(k, divisor, separator);
        ASSERT_EQ(SingleToText(s, format), expected) << "k = " << k << ", divisor " << divisor;
      }
    }
  }
}

TEST(SingleToText, KeepsSevenSignificantDigitsWithoutExponent) {
  const NumberFormat finnish{","};
  EXPECT_EQ(SingleToText(13.2f, finnish), "13,2");
  EXPECT_EQ(SingleToText(1.0f / 3.0f, finnish), "0,3333333");
  EXPECT_EQ(SingleToText(123456789.0f, finnish), "123456800");
  EXPECT_EQ(SingleToText(0.000012345678f, finnish), "0,00001234568");
  EXPECT_EQ(SingleToText(-0.0f, finnish), "0");
  EXPECT_EQ(SingleToText(2.5f, NumberFormat{"\u066b"}), "2\u066b5");
  EXPECT_EQ(SingleToText(-0.05f, NumberFormat{}), "-0.05");  // no format known: a point
}

TEST(IntegerToText, WritesDecimalDigits) {
  EXPECT_EQ(calc::IntegerToText(0), "0");
  EXPECT_EQ(calc::IntegerToText(-32768), "-32768");
}

}  // namespace
