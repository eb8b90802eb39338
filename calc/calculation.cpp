#include "calc/calculation.h"

#include "calc/catalogue.h"
#include "calc/float_check.h"

namespace calc {

namespace {

// Catalogue row 0, one bottle of class III beer: the unit of the "Pulloina III" figure.
constexpr int kBeerBottleRow = 0;
constexpr double kGramsPerDecilitreOfAlcohol = 79;
// The share of the body the alcohol spreads through (Widmark's factor).
constexpr double kManDistribution = 0.75;
constexpr double kWomanDistribution = 0.66;

// A weight of 0 divides by zero when the burn-off time is worked out. With no alcohol that is
// 0/0 (Overflow); with some it is a division by zero, which must not pass in silence either:
// the other labels would keep the figures of an earlier calculation.
std::string MessageFor(RunError error) {
  switch (error) {
    case RunError::Overflow:
    case RunError::DivisionByZero:
      return "Liian suuri luku!";
    case RunError::TypeMismatch:
      break;
  }
  return "Täytä tiedot!";
}

// One press of "OK". Each number is read from its text only when its step needs it, so the
// first step that fails decides the message and which results have already changed. Each
// group of operations is checked for floating-point faults before its result is used.
class Run {
 public:
  Run(const CalcInputs& inputs, std::int16_t Grams, const NumberFormat& format)
      : in_(inputs), format_(format) {
    out_.Grams = Grams;
  }

  CalcOutcome Outcome() {
    try {
      if (in_.Valmis && !in_.Oma) {
        ReadyMade();
      } else if (in_.Oma && !in_.Valmis) {
        Own();
      } else if (in_.Valmis && in_.Oma) {
        Both();
      }
      ClearNegativePerMille();
    } catch (const RunFailure& failure) {
      out_.Error = failure.error();
      out_.Message = MessageFor(failure.error());
    }
    return out_;
  }

 private:
  double Read(const std::string& text) const { return TextToNumber(text, format_); }

  void ReadyMade() {
    PickBottle();
    const double bottles = Read(in_.Valmiskpl);
    const double total = checked_.Multiply(bottles, out_.Grams);
    checked_.CheckFloat();
    out_.Grams = ToInteger(total);
    ResultFigures();
  }

  void Own() {
    const double oneDrink = AlcoholInOneOwnDrink();
    const double drinks = Read(in_.Omakpl);
    const double total = checked_.Multiply(drinks, oneDrink);
    checked_.CheckFloat();
    out_.Grams = ToInteger(total);
    ResultFigures();
  }

  // The bottle enters rounded to whole grams, the own drinks unrounded; the sum is rounded once.
  void Both() {
    PickBottle();
    const double oneDrink = AlcoholInOneOwnDrink();
    const double drinks = Read(in_.Omakpl);
    const double ownDrinks = checked_.Multiply(drinks, oneDrink);
    checked_.CheckFloat();
    const double bottles = Read(in_.Valmiskpl);
    const double total = checked_.Add(checked_.Multiply(bottles, out_.Grams), ownDrinks);
    checked_.CheckFloat();
    out_.Grams = ToInteger(total);
    ResultFigures();
  }

  // With no row selected, Grams keeps what the previous run left.
  void PickBottle() {
    if (const auto bottle = grams(in_.List1)) out_.Grams = ToInteger(*bottle);
  }

  // Grams of pure alcohol in one own drink: its decilitres times its strength as a fraction.
  double AlcoholInOneOwnDrink() {
    const double percent = Read(in_.Prosentti);
    const double strength = checked_.Divide(percent, 100.0);
    checked_.CheckFloat();
    const double decilitres = Read(in_.Desit);
    const double alcohol =
        checked_.Multiply(checked_.Multiply(decilitres, strength), kGramsPerDecilitreOfAlcohol);
    checked_.CheckFloat();
    return alcohol;
  }

  // Bottles, burn-off hours and per mille, each passing through a 16-bit count of tenths or
  // hundredths before it is shown.
  void ResultFigures() {
    const double alcohol = out_.Grams;

    const double bottleGrams = *grams(kBeerBottleRow);
    double tenths = checked_.Multiply(checked_.Divide(alcohol, bottleGrams), 10.0);
    checked_.CheckFloat();
    out_.Pullot = Shown(ToInteger(tenths), 10.0f);

    // The body burns as many grams an hour as a tenth of its weight in kilograms. The burn-off
    // time divides by this rate; the per mille below takes off what was burned while drinking.
    const double weight = Read(in_.Paino);
    const double burnedPerHour = checked_.Divide(weight, 10.0);
    tenths = checked_.Multiply(checked_.Divide(alcohol, burnedPerHour), 10.0);
    checked_.CheckFloat();
    out_.Aika = Shown(ToInteger(tenths), 10.0f);

    double distribution = 0;
    if (in_.Mies) {
      distribution = kManDistribution;
    } else if (in_.Nainen) {
      distribution = kWomanDistribution;
    } else {
      return;
    }
    const double hours = Read(in_.JAika);
    const double left = checked_.Subtract(alcohol, checked_.Multiply(hours, burnedPerHour));
    checked_.CheckFloat();
    const double hundredths =
        checked_.Multiply(checked_.Divide(left, checked_.Multiply(weight, distribution)), 100.0);
    checked_.CheckFloat();
    out_.Promillet = Shown(ToInteger(hundredths), 100.0f);
  }

  std::string Shown(std::int16_t units, float perOne) {
    const float shown = checked_.Divide(static_cast<float>(units), perOne);
    checked_.CheckFloat();
    return SingleToText(shown, format_);
  }

  // A negative per mille, left by drinking time that burned more than was drunk, shows as 0.
  // An empty label fails here, so "OK" with nothing to compute asks for the data.
  void ClearNegativePerMille() {
    const std::string& current = out_.Promillet ? *out_.Promillet : in_.Promillet;
    if (Read(current) < 0) out_.Promillet = IntegerToText(0);
  }

  const CalcInputs& in_;
  const NumberFormat& format_;
  CalcOutcome out_{};
  FloatCheck checked_;  // the arithmetic, with its faults kept for the next check
};

}  // namespace

CalcOutcome RunCalculation(const CalcInputs& inputs, std::int16_t Grams,
                           const NumberFormat& format) {
  return Run(inputs, Grams, format).Outcome();
}

}  // namespace calc
