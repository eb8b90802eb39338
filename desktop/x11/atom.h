// X atoms by name, for the program's own requests to the X server.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace x11 {

// The atom of that name, made if the server has none yet; XCB_ATOM_NONE if it does not answer.
inline xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

}  // namespace x11
