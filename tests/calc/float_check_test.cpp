// Runs in the Release build too: the faults must survive the optimiser.
#include "calc/float_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace {

using calc::FloatCheck;
using calc::RunError;
using calc::RunFailure;

// Runs the group on a FloatCheck of its own, so no fault carries over from another case, and turns
// the outcome of CheckFloat into a value: the error thrown, or nullopt if it returns. The group
// runs outside the try, so a RunFailure thrown by an operation itself, before the check, would
// escape and fail the test.
std::optional<RunError> FaultOf(const std::function<void(FloatCheck&)>& group) {
  FloatCheck checked;
  group(checked);
  try {
    checked.CheckFloat();
  } catch (const RunFailure& failure) {
    return failure.error();
  }
  return std::nullopt;
}

TEST(FloatCheck, ReportsEachKindOfFaultAtTheGroupsCheck) {
  const double max = std::numeric_limits<double>::max();
  // Zero over zero is expected as Overflow, while a nonzero number over zero is DivisionByZero
  // whatever the signs. In the nested case 0 / 10 gives a plain 0, 158 / 0 is the fault, and the
  // infinity times 10 must not change it.
  const struct {
    const char* name;
    std::function<void(FloatCheck&)> group;
    std::optional<RunError> expected;
  } cases[] = {
      {"0 / 0", [](FloatCheck& f) { f.Divide(0.0, 0.0); }, RunError::Overflow},
      {"158 / 0", [](FloatCheck& f) { f.Divide(158.0, 0.0); }, RunError::DivisionByZero},
      {"-158 / -0", [](FloatCheck& f) { f.Divide(-158.0, -0.0); }, RunError::DivisionByZero},
      {"single 5 / 0", [](FloatCheck& f) { f.Divide(5.0f, 0.0f); }, RunError::DivisionByZero},
      {"max * 10", [max](FloatCheck& f) { f.Multiply(max, 10.0); }, RunError::Overflow},
      {"max + max", [max](FloatCheck& f) { f.Add(max, max); }, RunError::Overflow},
      {"-max - max", [max](FloatCheck& f) { f.Subtract(-max, max); }, RunError::Overflow},
      // A fault early in a group is still reported after later, harmless operations.
      {"0 / 0, then 1 + 1",
       [](FloatCheck& f) {
         // The NaN goes into a later product, which must not replace the fault already noted.
         const double nan = f.Divide(0.0, 0.0);
         f.Add(1.0, 1.0);
         f.Multiply(nan, 2.0);
       },
       RunError::Overflow},
      {"(158 / (0 / 10)) * 10",
       [](FloatCheck& f) { f.Multiply(f.Divide(158.0, f.Divide(0.0, 10.0)), 10.0); },
       RunError::DivisionByZero},
      // Two faults in one group: the first is the one reported.
      {"158 / 0, then 0 / 0",
       [](FloatCheck& f) {
         f.Divide(158.0, 0.0);
         f.Divide(0.0, 0.0);
       },
       RunError::DivisionByZero},
      {"0 / 0, then 158 / 0",
       [](FloatCheck& f) {
         // With the order reversed the answer changes too, so neither kind simply outranks the
         // other.
         f.Divide(0.0, 0.0);
         f.Divide(158.0, 0.0);
       },
       RunError::Overflow},
      {"underflow is no fault", [](FloatCheck& f) { f.Multiply(1e-300, 1e-300); }, std::nullopt},
      {"inexact is no fault", [](FloatCheck& f) { f.Divide(1.0, 3.0); }, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FaultOf(c.group), c.expected);
  }
}

// No operation runs between the two checks, so only the first check's throw can have cleared the
// fault.
TEST(FloatCheck, ClearsTheFaultOnceReported) {
  FloatCheck checked;
  checked.Divide(158.0, 0.0);
  EXPECT_THROW(checked.CheckFloat(), RunFailure);
  EXPECT_NO_THROW(checked.CheckFloat());
}

}  // namespace
