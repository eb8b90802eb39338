// A window that holds the user while the main window waits (the About window, a message box)
// and the main window behave as one: never is the main window left waiting with nothing on
// screen to answer.
#pragma once

#include <functional>

class QWidget;

namespace hold {

// Disables `mainWindow` and shows `about` (the About window) with the keyboard, not minimised
// as it may have been when it last went (on Wayland, minimising it closes it). The focus in the
// main window is remembered, as disabling the window takes it away. On Wayland the About window
// is modal, so that a compositor that knows dialogs keeps it with the main window.
void Begin(QWidget* mainWindow, QWidget* about);

// Enables `mainWindow` again, the focus where it was; the About window is then hidden.
void End(QWidget* mainWindow);

// Pairs `dialog` (the About window, a message box) with `mainWindow` while it shows: the
// program keeps it on screen wherever the main window is (restored with it, unrolled, moved to
// its workspace), gives it the keyboard whenever the program has it, and once it goes brings the
// main window back, restored, to the current workspace, with the keyboard; a dialog kept for
// later gives its native window back meanwhile, so that no window manager keeps it. Minimised by
// the user, it takes the main window down with it (KWin minimises a non-modal dialog alone); on
// Wayland, where no request restores a minimised window and Qt 6.4 hears of no restore, it ends
// as `ok` (its "OK") does, as it does when the compositor does not let it have the keyboard back.
void Pair(QWidget* dialog, QWidget* mainWindow, std::function<void()> ok);

}  // namespace hold
