/*
 * Runs a table of doubles through ToInteger, each paired with the integer or the error it must
 * give, to pin down rounding and the 16-bit range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

#include "calc/numeric.h"

namespace {

using calc::RunError;
using calc::RunFailure;
using calc::ToInteger;

struct Case {
  double x;
  std::variant<int, RunError> expected;
};

// The range applies to the rounded value: 32767.5 ties to the even 32768 and overflows, while
// -32768.5 ties to -32768 and fits. 0.49999999999999994 catches rounding done by adding 0.5, since
// that sum is already 1.0 in a double.
TEST(ToInteger, RoundsHalvesToEvenAndChecksRangeAfterRounding) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {11.9922, 12},
      {68.1375, 68},
      {193.55, 194},
      {110.6, 111},
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-0.5, 0},
      {-1.5, -2},
      {0.49999999999999994, 0},
      {32767.0, 32767},
      {32767.4999, 32767},
      {32767.5, RunError::Overflow},
      {-32768.0, -32768},
      {-32768.5, -32768},
      {-32768.5000001, RunError::Overflow},
      {40000, RunError::Overflow},
      {-1e300, RunError::Overflow},
      {inf, RunError::Overflow},
      {nan, RunError::Overflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x = " << c.x);
    if (const int* value = std::get_if<int>(&c.expected)) {
      EXPECT_EQ(ToInteger(c.x), *value);
    } else {
      try {
        ToInteger(c.x);
        // Reached only if ToInteger returned; without it a missing error would pass unnoticed.
        ADD_FAILURE() << "no failure";
      } catch (const RunFailure& failure) {
        EXPECT_EQ(failure.error(), std::get<RunError>(c.expected));
      }
    }
  }
}

}  // namespace
