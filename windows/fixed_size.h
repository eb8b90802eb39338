// Keeps a fixed-size window at its size when a window manager or compositor resizes or
// maximises it all the same.
#pragma once

class QWidget;

namespace fixed_size {

// Some window managers maximise a window whatever its size hints say (weston's, for X windows,
// on a double click on the title), and Qt then takes the new size: the window asks for its own
// size back. On Wayland, Qt 6.4 draws the title bar itself, with a maximise button whatever the
// window's flags; the compositor then demands the maximised size, and a window that keeps its
// size breaks the protocol and is disconnected. There the window gives in for the moment and
// asks to be restored at once, then is fixed at its size again.
// The size kept is the one the window is fixed at (its minimum and maximum size) at the time.
void Keep(QWidget* window);

}  // namespace fixed_size
