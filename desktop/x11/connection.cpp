#include "desktop/x11/connection.h"

#include <QGuiApplication>

#include "desktop/platform.h"

namespace x11 {

xcb_connection_t* Connection() {
  // The offscreen platform answers to the X11 interface too, with no connection.
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return platform::OnX11() && x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace x11
