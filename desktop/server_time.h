// The X server's time, by which X and a window manager weigh a request for the keyboard.
#pragma once

#include <functional>

class QWidget;

namespace server_time {

// Runs `then` once the program has heard the X server's time as it is now, unless `window` is
// gone by then. Qt stamps a request to activate a window with the latest time it has heard of,
// which may be older than the user's last action: the activation of the main window by a task
// bar, or a window manager handing the keyboard on. A window manager that prevents focus stealing
// refuses such a request, and one that grants it cannot move the keyboard with that time, as X
// ignores a focus change older than the last one. Meanwhile Qt takes the window for the active
// one. Elsewhere than on X11, `then` runs at the next turn of the event loop.
void AfterCatchingUp(QWidget* window, std::function<void()> then);

// Moves the keyboard to `window` itself, from the program's window or wherever the window
// manager left it, where asking the window manager is not enough: KWin 5, when a user clicks the
// window a modal dialog blocks, hands the keyboard to the dialog, accepts the focus Qt then gives
// the clicked window, and ignores the dialog's requests that follow as repeats of its own
// hand-over; xfwm4 names a window active and leaves the keyboard on its frame (4.20, on an
// unrolled window) or on none (once a box it had rolled up has gone). Only on X11; elsewhere
// nothing.
void MoveKeyboard(const QWidget* window);

}  // namespace server_time
