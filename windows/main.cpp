#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "look.h"
#include "muunin.h"

namespace {

// Without a display Qt would print a page of plugin errors; one line says it better.
bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fputs("tuopora: no display to show the window on (DISPLAY is not set)\n", stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tuopora");
  QApplication::setApplicationVersion("1.3");
  // Lets the desktop match the windows to the installed entry and icon.
  QGuiApplication::setDesktopFileName(TUOPORA_APP_ID);
  look::UseFormStyle();
  QApplication::setWindowIcon(look::BottleIcon());

  Muunin window;
  const QRect screen = window.screen()->availableGeometry();
  window.move(screen.center() - window.rect().center());
  window.show();
  return QApplication::exec();
}
