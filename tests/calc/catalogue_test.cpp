#include "calc/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/numeric.h"

namespace {

// Every row's text to the letter, in list order.
TEST(Catalogue, ListsTheTwentyThreeDrinksInOrder) {
  const std::string_view texts[] = {
      "III-Kalja 4,6% 330 ml",
      "Finlandia 40% 500 ml",
      "Finlandia 40% 700 ml",
      "Gin 38% 350 ml",
      "Gin 38% 700 ml",
      "Gin Lemon 18% 350 ml",
      "Gin Lemon 18% 700 ml",
      "Koskenkorva 38% 200 ml",
      "Koskenkorva 38% 500 ml",
      "Koskenkorva 38% 700 ml",
      "Koskenkorva 38% 1000 ml",
      "Koskenkorva Peach 21% 700 ml",
      "Salmiakki Koskenkorva 32% 350 ml",
      "Koskenkorva Vodka 40% 350 ml",
      "Koskenkorva Vodka 40% 700 ml",
      "Koskenkorva Vodka 60% 500 ml",
      "Leijonaviina 500 ml",
      "Ofelia 11,5% 750 ml",
      "Pohjanpoika 35% 700 ml",
      "Pöytäviina 38% 500 ml",
      "Viru Valge 40% 500 ml",
      "Viru Kange 60% 500 ml",
      "Viru Vägev 80% 500 ml",
  };
  ASSERT_EQ(calc::count, static_cast<int>(std::size(texts)));
  for (int i = 0; i < calc::count; ++i) EXPECT_EQ(calc::listText(i), texts[i]) << "row " << i;
}

// The strength and volume a row's text names: its last words, "4,6% 330 ml" or "500 ml".
// Leijonaviina names no strength; it counts as a 32 % drink.
struct Label {
  double percent = 32;
  double millilitres = 0;
};

Label Read(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  Label label;
  if (words.size() < 3 || words.back() != "ml") return label;
  label.millilitres = std::stod(words[words.size() - 2]);
  std::string strength = words[words.size() - 3];
  if (strength.back() == '%') {
    strength.pop_back();
    std::replace(strength.begin(), strength.end(), ',', '.');
    label.percent = std::stod(strength);
  }
  return label;
}

// Each bottle's grams follow from its own text: millilitres x strength x 0.79 g/ml of ethanol.
// A figure typed wrong, or two rows' figures swapped, fails here whatever the list says.
TEST(Catalogue, EachBottleHoldsWhatItsTextSays) {
  for (int i = 0; i < calc::count; ++i) {
    const Label label = Read(calc::listText(i));
    ASSERT_GT(label.millilitres, 0) << calc::listText(i);
    EXPECT_NEAR(*calc::grams(i), label.millilitres * label.percent / 100 * 0.79, 1e-9)
        << calc::listText(i);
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
