// Any bytes, read in one of three conventions. Whatever is accepted must be a finite number,
// and the C library must read the same text (in its own convention) to the same bits.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calc/numeric.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const calc::NumberFormat kFormats[] = {{","}, {"."}, {"\u066b"}};
  const calc::NumberFormat& format = kFormats[data[0] % 3];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  double value = 0;
  try {
    value = calc::TextToNumber(text, format);
  } catch (const calc::RunFailure&) {
    return 0;
  }
  if (!std::isfinite(value)) std::abort();

  // Accepted text holds digits, one separator, signs, 'e' or 'E' and blanks only, so swapping
  // the separator for a point gives text that strtod in the "C" locale reads the same way.
  std::string c = text;
  if (const auto at = c.find(format.decimalSeparator); at != std::string::npos)
    c.replace(at, format.decimalSeparator.size(), ".");
  for (char& ch : c)
    if (ch == ',') ch = '.';
  const double reference = std::strtod(c.c_str(), nullptr);
  if (std::bit_cast<std::uint64_t>(reference) != std::bit_cast<std::uint64_t>(value)) std::abort();
  return 0;
}
