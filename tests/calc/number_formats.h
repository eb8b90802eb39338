// The number formats the core's tests read and write in: the separators Qt gives for fi_FI,
// en_US, de_DE and ar_EG (fa_IR has the same as ar_EG).
#pragma once

#include "calc/numeric.h"

namespace number_formats {

inline const calc::NumberFormat kFinnish{",", "\u00a0"};
inline const calc::NumberFormat kEnglish{".", ","};
inline const calc::NumberFormat kGerman{",", "."};
inline const calc::NumberFormat kArabic{"\u066b", "\u066c"};

}  // namespace number_formats
