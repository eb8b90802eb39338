#include "desktop/display.h"

#include <QByteArrayList>

#include <cstdio>
#include <cstdlib>

namespace display {

namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Whether the desktop is KDE Plasma (XDG_CURRENT_DESKTOP is a list: "KDE", or "ubuntu:KDE").
bool OnPlasma() {
  const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
  return desktops.contains("KDE");
}

}  // namespace

// Under a Wayland session the windows go to its X server (XWayland) where there is one: there
// the window manager honours their fixed size and the About window's place beside the main
// window, which a Wayland compositor decides for itself. Plasma is the exception: on a scaled
// screen KWin enlarges X windows and blurs their text, where it draws Wayland windows sharp,
// and it also draws their title bars, as the fixed size asks. Without XWayland they are Wayland
// windows. A platform the user names always wins.
bool Choose() {
  if (IsSet("QT_QPA_PLATFORM")) return true;
  if (IsSet("WAYLAND_DISPLAY") && OnPlasma()) {
    qputenv("QT_QPA_PLATFORM", "wayland");
  } else if (IsSet("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  } else if (IsSet("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "wayland");
  } else {
    std::fputs("tuopora: no display to show the window on (DISPLAY is not set)\n", stderr);
    return false;
  }
  return true;
}

QByteArray Name() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.startsWith("wayland")) return "WAYLAND_DISPLAY=" + qgetenv("WAYLAND_DISPLAY");
  if (platform.startsWith("xcb")) return "DISPLAY=" + qgetenv("DISPLAY");
  return "QT_QPA_PLATFORM=" + platform;
}

}  // namespace display
