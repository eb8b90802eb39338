// The program's connection to the X server, for the requests Qt does not make itself.
#pragma once

#include <xcb/xcb.h>

namespace x11 {

// The connection Qt opened, or null where the program is not on X11.
xcb_connection_t* Connection();

}  // namespace x11
