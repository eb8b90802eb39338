// How the windows present themselves to screen readers where Qt's defaults mislead: the main
// window as a window, the About window as a dialog, and a result label as its figure alone; and
// what they are told to speak when the figures change where the keyboard is not.
#pragma once

class QLabel;
class QWidget;
class QString;

namespace screen_reader {

// Call once, before the first window is shown.
void Install();

// A label whose text is a result: read as its figure, as nothing while it is empty (not as the
// caption of the frame around it), described by its caption and then by what the figure is worth.
void MarkResult(QLabel* label, const QString& caption, const QString& note);

// Tells screen readers a text to speak now, while the keyboard stays where it is: Qt's
// announcement where it has one (6.8 on), and before that a notification of the window's, which
// shows itself to them with the text as its name.
void Announce(QWidget* window, const QString& text);

}  // namespace screen_reader
