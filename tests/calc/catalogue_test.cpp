#include "calc/catalogue.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "calc/numeric.h"

namespace {

TEST(Catalogue, HoldsTheTwentyThreeDrinksInListOrder) {
  ASSERT_EQ(calc::count, 23);
  EXPECT_EQ(calc::listText(0), "III-Kalja 4,6% 330 ml");
  EXPECT_EQ(calc::listText(16), "Leijonaviina 500 ml");
  EXPECT_EQ(calc::listText(19), "Pöytäviina 38% 500 ml");
  EXPECT_EQ(calc::listText(22), "Viru Vägev 80% 500 ml");
  EXPECT_EQ(calc::grams(0), 11.9922);
  EXPECT_EQ(calc::grams(17), 68.1375);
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
