#include "calc/catalogue.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string_view>

#include "calc/numeric.h"

namespace {

// Every row to the letter and to the last digit of its grams, in list order: a swapped pair of
// rows, or a value changed by less than rounding hides, fails here.
TEST(Catalogue, HoldsTheTwentyThreeDrinksInListOrder) {
  const struct {
    std::string_view listText;
    double grams;
  } rows[] = {
      {"III-Kalja 4,6% 330 ml", 11.9922},
      {"Finlandia 40% 500 ml", 158},
      {"Finlandia 40% 700 ml", 221.2},
      {"Gin 38% 350 ml", 105.07},
      {"Gin 38% 700 ml", 210.14},
      {"Gin Lemon 18% 350 ml", 49.77},
      {"Gin Lemon 18% 700 ml", 99.54},
      {"Koskenkorva 38% 200 ml", 60.04},
      {"Koskenkorva 38% 500 ml", 150.1},
      {"Koskenkorva 38% 700 ml", 210.14},
      {"Koskenkorva 38% 1000 ml", 300.2},
      {"Koskenkorva Peach 21% 700 ml", 116.13},
      {"Salmiakki Koskenkorva 32% 350 ml", 88.48},
      {"Koskenkorva Vodka 40% 350 ml", 110.6},
      {"Koskenkorva Vodka 40% 700 ml", 221.2},
      {"Koskenkorva Vodka 60% 500 ml", 237},
      {"Leijonaviina 500 ml", 126.4},
      {"Ofelia 11,5% 750 ml", 68.1375},
      {"Pohjanpoika 35% 700 ml", 193.55},
      {"Pöytäviina 38% 500 ml", 150.1},
      {"Viru Valge 40% 500 ml", 158},
      {"Viru Kange 60% 500 ml", 237},
      {"Viru Vägev 80% 500 ml", 316},
  };
  ASSERT_EQ(calc::count, static_cast<int>(std::size(rows)));
  for (int i = 0; i < calc::count; ++i) {
    EXPECT_EQ(calc::listText(i), rows[i].listText) << "row " << i;
    EXPECT_EQ(calc::grams(i), rows[i].grams) << "row " << i;
  }
}

TEST(Catalogue, RoundsToTheWholeGramsARunUses) {
  const int expected[calc::count] = {12, 158, 221, 105, 210, 50, 100, 60,  150, 210, 300, 116,
                                     88, 111, 221, 237, 126, 68, 194, 150, 158, 237, 316};
  for (int i = 0; i < calc::count; ++i) {
    ASSERT_TRUE(calc::grams(i).has_value()) << i;
    EXPECT_EQ(calc::ToInteger(*calc::grams(i)), expected[i]) << "row " << i;
  }
}

TEST(Catalogue, HasNoRowOutsideItsIndexes) {
  EXPECT_EQ(calc::grams(-1), std::nullopt);
  EXPECT_EQ(calc::grams(23), std::nullopt);
  EXPECT_THROW(calc::listText(23), std::out_of_range);
}

}  // namespace
