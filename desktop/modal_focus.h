// The keyboard kept on a modal dialog when the window it blocks is clicked.
#pragma once

namespace modal_focus {

// From now on, whenever one of the program's windows gets the X keyboard focus while a modal
// dialog of another window shows, the program moves the focus on to the dialog itself, as the
// program that holds the focus may. KWin 5, when a user clicks the window a modal dialog blocks,
// hands the keyboard to the dialog, then accepts the focus that Qt gives the clicked window, and
// ignores the dialog's requests for the keyboard that follow as repeats of its own hand-over:
// the blocked window stayed active, the dialog looked inactive, and a screen reader was told of
// no active window of the program once the dialog had closed. Only on X11.
void KeepOnModalDialog();

}  // namespace modal_focus
