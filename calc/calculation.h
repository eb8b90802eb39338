// What the main window's "OK" does: turns the window's inputs and its alcohol accumulator into
// the three result texts, the new accumulator and the message to show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calc/numeric.h"

namespace calc {

// The main window's controls at the moment "OK" is pressed. Texts are UTF-8.
struct CalcInputs {
  bool Valmis = false, Oma = false;  // ready-made drinks ticked, own drink ticked
  int List1 = -1;                    // selected catalogue row, -1 when nothing is selected
  std::string Valmiskpl = "1", Prosentti, Desit, Omakpl = "1", Paino, JAika;
  bool Mies = false, Nainen = false;
  std::string Promillet;  // the per-mille label as it stands
};

struct CalcOutcome {
  std::int16_t Grams;
  std::optional<std::string> Pullot, Aika, Promillet;  // absent: the label is left alone
  std::optional<RunError> Error;
  std::optional<std::string> Message;
};

// The steps run in a fixed order and the first failing one ends the run; texts produced before
// it stay in the outcome, and so does a new Grams.
CalcOutcome RunCalculation(const CalcInputs& inputs, std::int16_t grams,
                           const NumberFormat& format);

}  // namespace calc
