/*
 * Both tests compare Qt's platform name, which is empty until the application object exists.
 */
#include "desktop/platform.h"

#include <QGuiApplication>

namespace platform {

bool OnX11() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool OnWayland() {
  return QGuiApplication::platformName() == QLatin1String("wayland");
}

}  // namespace platform
