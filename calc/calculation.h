// What the main window's "OK" does: turns the window's inputs and its alcohol accumulator into
// the three result texts, the new accumulator and the message to show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calc/numeric.h"

namespace calc {

// The main window's controls at the moment "OK" is pressed, each field named after its control.
// Texts are UTF-8, as typed.
struct CalcInputs {
  bool Valmis = false;          // "Valmis" ticked: ready-made drinks from the list
  bool Oma = false;             // "Oma" ticked: an own drink
  int List1 = -1;               // the selected catalogue row, -1 when nothing is selected
  std::string Valmiskpl = "1";  // count of ready-made bottles
  std::string Prosentti;        // own drink's strength, per cent
  std::string Desit;            // own drink's volume, decilitres
  std::string Omakpl = "1";     // count of own drinks
  std::string Paino;            // body weight, kilograms
  std::string JAika;            // hours spent drinking
  bool Mies = false;            // "Mies" (man) chosen
  bool Nainen = false;          // "Nainen" (woman) chosen
  std::string Promillet;        // the per-mille label as it stands
};

struct CalcOutcome {
  std::int16_t Grams;  // the main window's accumulator, grams of pure alcohol, after the run
  std::optional<std::string> Pullot, Aika, Promillet;  // absent: the label is left alone
  std::optional<RunError> Error;
  std::optional<std::string> Message;
};

// Grams is the accumulator as the previous run left it (0 at start). The steps run in a fixed
// order and the first failing one ends the run; texts produced before it stay in the outcome,
// and so does a new Grams.
CalcOutcome RunCalculation(const CalcInputs& inputs, std::int16_t Grams,
                           const NumberFormat& format);

}  // namespace calc
