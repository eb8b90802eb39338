// Keeps a fixed-size window at its size when a window manager or compositor resizes or
// maximises it all the same.
#pragma once

#include <QSize>

class QWidget;

namespace fixed_size {

// Some window managers maximise a window whatever its size hints say (weston's, for X windows,
// on a double click on the title), and Qt then takes the new size: the window asks for its own
// size back. On Wayland, Qt draws the title bar itself where the compositor does not, with a
// maximise button whatever the window's flags; the compositor then demands the maximised size,
// and a window that keeps its size breaks the protocol and is disconnected. There the window
// takes that size for the moment and asks to be restored at once.
// The size kept is the one the window is fixed at (its minimum and maximum size) at the time.
void Keep(QWidget* window);

// The size `window` is fixed at, or none while it may be resized.
QSize Fixed(const QWidget* window);

// The platform's own part of Keep: on Wayland, the fixed size told to the compositor by the
// program itself where Qt would clamp the sizes the compositor demands (before Qt 6.8), and the
// title bar drawn afresh when the keyboard comes or goes (wayland/fixed_size.cpp); nothing
// elsewhere.
void KeepOnPlatform(QWidget* window);

}  // namespace fixed_size
