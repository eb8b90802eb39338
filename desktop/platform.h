// Which windowing platform the program runs on, asked of Qt here and nowhere else. Linux
// builds carry the X11 and the Wayland code alike, and each finds out here whether it applies.
#pragma once

namespace platform {

// Qt's xcb platform: an X server, XWayland's included.
bool OnX11();

// Qt's Wayland platform: the program a native Wayland client.
bool OnWayland();

}  // namespace platform
