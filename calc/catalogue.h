// The fixed list of ready-made drinks the user can pick from, with the grams of pure alcohol in
// one bottle of each. A row's index is also its position in the main window's list.
//
// count, listText and grams are the names the list has always been known by in this program,
// kept in their lower-case form beside the conversions' TextToNumber and the like. Here "grams"
// is always one bottle's; the main window's accumulator, summed over what was drunk, is Grams.
#pragma once

#include <optional>
#include <string_view>

namespace calc {

inline constexpr int count = 23;

// The text shown in the list for row 0..count-1 (UTF-8). Throws std::out_of_range otherwise.
std::string_view listText(int index);

// Grams of pure alcohol in one bottle of the row, or nothing when the index names no row
// (-1, the list's "nothing selected", included).
std::optional<double> grams(int index);

}  // namespace calc
