// Which display the program opens, where there is a choice to make: X11 or Wayland on Linux;
// on Windows there is one desktop and nothing to choose.
#pragma once

#include <QByteArray>

namespace display {

// Chooses the platform before the application object exists. Where there is plainly no
// display to show the window on, says so in one line on standard error and returns false.
bool Choose();

// The display the chosen platform opens, for the one line that says it cannot.
QByteArray Name();

}  // namespace display
