// Numbers in and out of the program's text boxes and labels: reading typed text, rounding into
// the 16-bit integers that hold grams and every shown figure, writing results back as text, and
// the floating-point faults that stop a calculation.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace calc {

// Why a calculation run stopped, with the error codes the program has always had. The message
// each one gives is chosen in calculation.cpp.
enum class RunError : int { Overflow = 6, DivisionByZero = 11, TypeMismatch = 13 };

// The user's number format, UTF-8; empty means none. The group separator is never read as part
// of a number: it only tells whether a typed point can be a decimal point (see TextToNumber).
struct NumberFormat {
  std::string decimalSeparator;  // "," in Finnish and German, "." in English
  std::string groupSeparator;    // U+00A0 in Finnish, "." in German, "," in English
};

// Thrown by the conversions and the fault check; it ends the run that raised it at once.
class RunFailure : public std::exception {
 public:
  explicit RunFailure(RunError error) : error_(error) {}
  RunError error() const { return error_; }
  const char* what() const noexcept override;

 private:
  RunError error_;
};

// Reads text as a number in the user's format: white space around it (any Unicode white space,
// as pasted text brings), an optional sign, digits with at most one decimal separator, an
// optional exponent. A point is read as the decimal separator too wherever it cannot be the
// locale's group separator, so "2.5" reads in Finnish and Arabic but not in German, where
// "1.000" means a thousand. Gives the nearest double; a magnitude too small for a double reads
// as the nearest one (0 or a subnormal).
// Throws TypeMismatch for anything else, Overflow for a magnitude beyond the double range.
double TextToNumber(std::string_view text, const NumberFormat& format);

// Rounds to the nearest integer, an exact half to the even neighbour, then range-checks.
// Throws Overflow for NaN or a rounded value outside -32768..32767.
std::int16_t ToInteger(double x);

// Writes a single-precision value with at most 7 significant digits, without trailing zeros,
// exponent or digit grouping, with the format's decimal separator.
std::string SingleToText(float v, const NumberFormat& format);

// Writes the decimal digits of k, with a leading '-' when negative.
std::string IntegerToText(std::int16_t k);

}  // namespace calc
