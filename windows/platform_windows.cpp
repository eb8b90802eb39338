// The Windows side of what differs between platforms: one desktop, always there, and no desktop
// entry to name (the Start menu's shortcut carries the icon and name).
#include "desktop_entry.h"
#include "display.h"
#include "x11_time.h"

#include <QTimer>
#include <QWidget>
#include <utility>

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

namespace x11_time {

void AfterCatchingUp(QWidget* window, std::function<void()> then) {
  QTimer::singleShot(0, window, std::move(then));
}

}  // namespace x11_time
