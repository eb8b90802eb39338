// Whole presses of "OK" with arbitrary control contents. A message comes exactly when an error
// ended the run, it is one of the two the program knows, every text written reads back as a
// number, and a run that ends well never leaves a negative per mille.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "calc/calculation.h"
#include "calc/catalogue.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

double ReadBack(const std::string& text, const calc::NumberFormat& format) {
  try {
    return calc::TextToNumber(text, format);
  } catch (const calc::RunFailure&) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fuzz(data, size);
  static const calc::NumberFormat kFormats[] = {{","}, {"."}};
  const calc::NumberFormat& format = kFormats[fuzz.ConsumeBool()];
  calc::CalcInputs in;
  in.Valmis = fuzz.ConsumeBool();
  in.Oma = fuzz.ConsumeBool();
  in.Mies = fuzz.ConsumeBool();
  in.Nainen = !in.Mies && fuzz.ConsumeBool();
  in.List1 = fuzz.ConsumeIntegralInRange(-2, calc::count + 1);
  const auto Grams = fuzz.ConsumeIntegral<std::int16_t>();
  for (std::string* text :
       {&in.Valmiskpl, &in.Prosentti, &in.Desit, &in.Omakpl, &in.Paino, &in.JAika, &in.Promillet})
    *text = fuzz.ConsumeRandomLengthString(24);

  const calc::CalcOutcome out = calc::RunCalculation(in, Grams, format);

  Require(out.Error.has_value() == out.Message.has_value());
  if (out.Message) Require(*out.Message == "Liian suuri luku!" || *out.Message == "Täytä tiedot!");
  if (!in.Valmis && !in.Oma) {
    Require(out.Grams == Grams && !out.Pullot && !out.Aika);
  }
  for (const auto* text : {&out.Pullot, &out.Aika, &out.Promillet})
    if (*text) ReadBack(**text, format);
  if (!out.Error && out.Promillet) Require(ReadBack(*out.Promillet, format) >= 0);
  return 0;
}
