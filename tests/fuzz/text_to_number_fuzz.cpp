// Any bytes, read in one of four locales' conventions. Whatever is accepted must be a finite
// number, and the C library must read the same text (in its own convention) to the same bits.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calc/numeric.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const calc::NumberFormat kFormats[] = {
      {",", "\u00a0"}, {".", ","}, {",", "."}, {"\u066b", "\u066c"}};
  const calc::NumberFormat& format = kFormats[data[0] % 4];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  double value = 0;
  try {
    value = calc::TextToNumber(text, format);
  } catch (const calc::RunFailure&) {
    return 0;
  }
  if (!std::isfinite(value)) std::abort();

  // Accepted text holds white space around digits, one separator, signs and 'e' or 'E'. With
  // the separator a point and everything else but those characters dropped, strtod in the "C"
  // locale reads it the same way.
  std::string swapped = text;
  if (const auto at = swapped.find(format.decimalSeparator); at != std::string::npos)
    swapped.replace(at, format.decimalSeparator.size(), ".");
  std::string c;
  for (const char ch : swapped) {
    if (ch == ',') {
      c.push_back('.');
    } else if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '+' || ch == '-' || ch == 'e' ||
               ch == 'E') {
      c.push_back(ch);
    }
  }
  const double reference = std::strtod(c.c_str(), nullptr);
  if (std::bit_cast<std::uint64_t>(reference) != std::bit_cast<std::uint64_t>(value)) std::abort();
  return 0;
}
