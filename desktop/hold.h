// A window that holds the user while the main window waits (the About window, a message box)
// and the main window behave as one: never is the main window left waiting with nothing on
// screen to answer.
#pragma once

#include <functional>

class QWidget;

namespace hold {

// Disables `mainWindow` and shows `about` (the About window) with the keyboard, not minimised
// as it may have been when it last went (on Wayland, minimising it closes it). The focus in the
// main window is remembered, as disabling the window takes it away.
void Begin(QWidget* mainWindow, QWidget* about);

// Enables `mainWindow` again: the focus returns where it was, and the window is activated.
void End(QWidget* mainWindow);

// When `dialog` is minimised and Qt is told so, once the window manager has shown it (mutter 48
// marks a dialog minimised for a moment before it shows it, and the main window, which offers no
// minimise, then stayed on screen taken for minimised, and brought nothing back):
// - on X11, the main window is minimised with it, as most window managers do anyway (KWin does
//   not for a non-modal dialog), and activating the main window brings it back (BringBack);
// - on Wayland (by Qt's own title bar, as Qt is not told of a compositor's minimise), `ok` runs
//   (what the dialog's "OK" does): no request restores a minimised window there (KWin's
//   activation does, weston's has none), and Qt 6.4 is not told when the compositor restores it.
// Also has the main window bring back a message box, as Begin has it bring back the About
// window: activated (a click, a task bar, Alt+Tab) while a window holds the user, it brings that
// window back if it was minimised, and the keyboard goes where it can be used. A dialog given the
// keyboard while minimised (Windows hands it on from its restored main window) comes back, and
// the main window follows the dialog to another workspace (workspace.h).
void Pair(QWidget* dialog, QWidget* mainWindow, std::function<void()> ok);

// Shows `dialog` again if it was minimised, raises it and gives it the keyboard (on Wayland,
// asks the compositor to activate it, which KWin does even for a window it minimised). Unless
// `dialog` was minimised meanwhile: the call came from a window manager minimising it. On
// Wayland, a paired dialog that the compositor has not activated within a second, while the main
// window keeps the keyboard, ends as its "OK" does (mutter refuses an activation asked for by
// no click, and minimises a dialog by Super+H without Qt 6.4 being told).
void BringBack(QWidget* dialog);

}  // namespace hold
