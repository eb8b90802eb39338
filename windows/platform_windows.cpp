// The Windows side of what differs between platforms: one desktop, always there, and no desktop
// entry to name (the Start menu's shortcut carries the icon and name).
#include "desktop_entry.h"
#include "display.h"

namespace display {

bool Choose() {
  return true;
}

QByteArray Name() {
  return "the Windows desktop";
}

}  // namespace display

namespace desktop_entry {

void Announce() {}

}  // namespace desktop_entry
