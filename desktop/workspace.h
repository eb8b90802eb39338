// Workspaces (virtual desktops), which some window managers let a user move one window to.
#pragma once

class QWidget;

namespace workspace {

// Keeps the main window on the workspace of `dialog` while the dialog shows: a user who moves the
// dialog that holds the program's input to another workspace finds the main window there with
// it, not left greyed on the first. openbox and mutter move both windows themselves; xfwm4 moves
// the dialog alone. Only on X11: elsewhere the window manager keeps workspaces to itself, or
// moves a dialog with its main window.
void Follow(QWidget* dialog, QWidget* mainWindow);

}  // namespace workspace
