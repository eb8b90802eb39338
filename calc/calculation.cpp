#include "calc/calculation.h"

#include "calc/catalogue.h"
#include "calc/float_check.h"

namespace calc {

namespace {

constexpr double kBeerBottleGrams = 11.9922;  // one bottle of class III beer, catalogue row 0
constexpr double kAlcoholGramsPerDecilitre = 79;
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
// first step that fails decides the message and which results have already changed.
class Run {
 public:
  Run(const CalcInputs& inputs, std::int16_t grams, const NumberFormat& format)
      : in_(inputs), format_(format) {
    out_.Grams = grams;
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
  double Grams() const { return out_.Grams; }

  void ReadyMade() {
    PickBottle();
    const double n = Read(in_.Valmiskpl);
    const double x = fpu_.Multiply(n, Grams());
    fpu_.CheckFloat();
    out_.Grams = ToInteger(x);
    ResultFigures();
  }

  void Own() {
    const double u = OwnDrinkGrams();
    const double k = Read(in_.Omakpl);
    const double x = fpu_.Multiply(k, u);
    fpu_.CheckFloat();
    out_.Grams = ToInteger(x);
    ResultFigures();
  }

  // The bottle enters rounded to whole grams, the own drinks unrounded; the sum is rounded once.
  void Both() {
    PickBottle();
    const double u = OwnDrinkGrams();
    const double k = Read(in_.Omakpl);
    const double v = fpu_.Multiply(k, u);
    fpu_.CheckFloat();
    const double n = Read(in_.Valmiskpl);
    const double x = fpu_.Add(fpu_.Multiply(n, Grams()), v);
    fpu_.CheckFloat();
    out_.Grams = ToInteger(x);
    ResultFigures();
  }

  // With no row selected, Grams keeps what the previous run left.
  void PickBottle() {
    if (const auto bottle = grams(in_.List1)) out_.Grams = ToInteger(*bottle);
  }

  // Grams of alcohol in one own drink.
  double OwnDrinkGrams() {
    const double p = Read(in_.Prosentti);
    const double t = fpu_.Divide(p, 100.0);
    fpu_.CheckFloat();
    const double d = Read(in_.Desit);
    const double u = fpu_.Multiply(fpu_.Multiply(d, t), kAlcoholGramsPerDecilitre);
    fpu_.CheckFloat();
    return u;
  }

  // Bottles, burn-off hours and per mille, each passing through a 16-bit count of tenths or
  // hundredths before it is shown.
  void ResultFigures() {
    const double g = Grams();

    double y = fpu_.Multiply(fpu_.Divide(g, kBeerBottleGrams), 10.0);
    fpu_.CheckFloat();
    out_.Pullot = Shown(ToInteger(y), 10.0f);

    const double w = Read(in_.Paino);
    y = fpu_.Multiply(fpu_.Divide(g, fpu_.Divide(w, 10.0)), 10.0);
    fpu_.CheckFloat();
    out_.Aika = Shown(ToInteger(y), 10.0f);

    double r = 0;
    if (in_.Mies) {
      r = kManDistribution;
    } else if (in_.Nainen) {
      r = kWomanDistribution;
    } else {
      return;
    }
    const double burnedPerHour = fpu_.Divide(w, 10.0);
    fpu_.CheckFloat();
    const double h = Read(in_.JAika);
    const double e = fpu_.Subtract(g, fpu_.Multiply(h, burnedPerHour));
    fpu_.CheckFloat();
    y = fpu_.Multiply(fpu_.Divide(e, fpu_.Multiply(w, r)), 100.0);
    fpu_.CheckFloat();
    out_.Promillet = Shown(ToInteger(y), 100.0f);
  }

  std::string Shown(std::int16_t units, float perOne) {
    const float s = fpu_.Divide(static_cast<float>(units), perOne);
    fpu_.CheckFloat();
    return SingleToText(s, format_);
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
  FloatCheck fpu_;
};

}  // namespace

CalcOutcome RunCalculation(const CalcInputs& inputs, std::int16_t grams,
                           const NumberFormat& format) {
  return Run(inputs, grams, format).Outcome();
}

}  // namespace calc
