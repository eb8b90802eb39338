// Arithmetic that records IEEE 754 faults for a later check.
//
// The hardware exception flags are not used: the optimiser is free to move, merge or delete
// floating-point operations around flag tests, so a fault could be reported at the wrong check
// or not at all. Instead each operation looks at its own operands and result, which gives the
// same answer as the flags would for these four operations and cannot be reordered away.
#pragma once

#include <optional>

#include "calc/numeric.h"

namespace calc {

class FloatCheck {
 public:
  double Add(double a, double b) { return Record(a, b, a + b, false); }
  double Subtract(double a, double b) { return Record(a, b, a - b, false); }
  double Multiply(double a, double b) { return Record(a, b, a * b, false); }
  double Divide(double a, double b) { return Record(a, b, a / b, b == 0); }
  float Divide(float a, float b) {
    const float result = a / b;
    Record(a, b, result, b == 0);
    return result;
  }

  // Throws the fault recorded since the previous check, if any, and clears it:
  // DivisionByZero for a nonzero value divided by zero, Overflow for an invalid operation
  // (zero divided by zero, infinity minus infinity, ...) or a finite result too large to hold.
  void CheckFloat();

 private:
  double Record(double a, double b, double result, bool divisorIsZero);

  std::optional<RunError> fault_;
};

}  // namespace calc
