// Room in a message box for the title a window manager draws above it.
#pragma once

class QMessageBox;

namespace title_room {

// A window manager cuts a title wider than its window: the box is made wide enough for its
// title in a bold title-bar font, with the suffix KWin adds, and room for the window icon and
// three title-bar buttons.
void Make(QMessageBox& box);

}  // namespace title_room
