// Numbers in and out of the program's text boxes and labels: reading typed text, rounding into
// the 16-bit integers that hold grams and every shown figure, writing results back as text, and
// the floating-point faults that stop a calculation.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace calc {

// Why a calculation run stopped. The codes are part of the interface: messages are chosen by them.
enum class RunError : int { Overflow = 6, DivisionByZero = 11, TypeMismatch = 13 };

// The user's number format. Only the decimal separator matters; it is UTF-8 ("," in Finnish).
struct NumberFormat {
  std::string decimalSeparator;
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

// Reads text as a number in the user's format: blanks (spaces) around it, an optional sign,
// digits with at most one decimal separator, an optional exponent. Where the separator is a
// comma, a point is read as the separator too. Gives the nearest double; a magnitude too small
// for a double reads as the nearest one (0 or a subnormal).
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
