// The font families the forms are drawn in, which differ by platform.
#pragma once

#include <QStringList>

namespace font_families {

// The families that stand in for "MS Sans Serif", the first one installed: on Microsoft Windows
// its TrueType successor, which every Windows has and the form was laid out in; elsewhere a
// family narrow enough for every caption to fit its box.
QStringList Preferred();

// Makes the preferred family's lines as tall as in the files the forms were laid out with, where
// a newer file of the same family asks for other line metrics. Call once the application object
// exists and before any window is made.
void UseLayoutLineMetrics();

// Starts the font system on a thread of its own, first thing as the program starts: its settings
// and its caches of the installed fonts are then read while the application object is made, not
// after it, when the forms' font is first asked for.
void StartReading();

}  // namespace font_families
