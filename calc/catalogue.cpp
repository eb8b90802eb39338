/*
 * Keeps the drinks in one constant table and serves a row's text and its alcohol by the same
 * index, so the two stay in step. Row 0 must stay the beer bottle, because the calculation divides
 * by its grams to express a result in bottles.
 */
#include "calc/catalogue.h"

#include <array>
#include <stdexcept>

namespace calc {

namespace {

struct Drink {
  // Views a string literal, so what listText returns stays valid for the whole run.
  std::string_view listText;
  // Row 0, for example: 330 x 0.046 x 0.79 = 11.9922.
  double grams;  // bottle volume in ml x strength x 0.79 g/ml, written out as given
};

// Leijonaviina names no strength; it counts as a 32 % drink.
constexpr std::array<Drink, count> kDrinks{{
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
}};

}  // namespace

std::string_view listText(int index) {
  if (index < 0 || index >= count) throw std::out_of_range("no drink at that index");
  return kDrinks[static_cast<std::size_t>(index)].listText;
}

std::optional<double> grams(int index) {
  // No exception here, since -1 is ordinary input: the calculation then keeps its previous Grams.
  if (index < 0 || index >= count) return std::nullopt;
  return kDrinks[static_cast<std::size_t>(index)].grams;
}

}  // namespace calc
