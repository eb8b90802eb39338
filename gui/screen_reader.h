// How the windows present themselves to screen readers where Qt's defaults mislead: the main
// window as a window, the About window as a dialog, and a result label as its figure alone.
#pragma once

class QLabel;
class QString;

namespace screen_reader {

// Call once, before the first window is shown.
void Install();

// A label whose text is a result: read as its figure, as nothing while it is empty (not as the
// caption of the frame around it), described by its caption and then by what the figure is worth.
void MarkResult(QLabel* label, const QString& caption, const QString& note);

}  // namespace screen_reader
