// What each result is and what it is worth, in the program's Finnish, with numbers in the user's
// locale: each result's tooltip, and what a screen reader tells with its figure. The figures are
// estimates of the Widmark kind, off by more than a fifth for about one person in three and low
// for heavier people; they must not read as leave to drive.
#pragma once

class QString;

namespace result_notes {

QString Bottles();   // "Pulloina III"
QString BurnOff();   // "Palaminen h"
QString PerMille();  // "Promillet"

}  // namespace result_notes
