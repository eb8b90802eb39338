#include "calc/float_check.h"

#include <cmath>

namespace calc {

double FloatCheck::Record(double a, double b, double result, bool divisorIsZero) {
  if (fault_) return result;  // the first fault of a group is the one reported
  const bool finiteOperands = std::isfinite(a) && std::isfinite(b);
  if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) {
    fault_ = RunError::Overflow;  // invalid operation: 0/0, inf-inf, 0*inf, inf/inf
  } else if (std::isinf(result) && finiteOperands) {
    fault_ = divisorIsZero ? RunError::DivisionByZero : RunError::Overflow;
  }
  return result;
}

void FloatCheck::CheckFloat() {
  if (!fault_) return;
  const RunError fault = *fault_;
  fault_.reset();
  throw RunFailure(fault);
}

}  // namespace calc
