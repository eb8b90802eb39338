// The windows' colours: light or dark as the desktop prefers, and legible in either. Text stands
// out from its background by at least 4.5:1 and the outlines of the check boxes, option circles,
// text boxes and list by at least 3:1 (WCAG's contrast ratios), in enabled and disabled controls.
#pragma once

#include <QColor>
#include <QPalette>

#include "desktop/color_scheme.h"

namespace colours {

inline constexpr double kTextContrast = 4.5;
inline constexpr double kOutlineContrast = 3.0;

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double Contrast(const QColor& one, const QColor& other);

// The palette the windows are drawn with, given the one the desktop offers: the desktop's own
// where it is as light or dark as the desktop prefers (a KDE colour scheme, Windows' colours),
// else one of ours of the preferred brightness, and in both cases with any text that would be
// faint made darker or lighter until it is legible.
QPalette ForWindows(const QPalette& desktops, color_scheme::Preference preference);

// The colour of an outline drawn on the window's background: the nearest to the background, on
// the way to the text's colour, that stands out from both the window and a text box's base.
QColor Outline(const QPalette& palette, QPalette::ColorGroup group);

// Follows the desktop's preference from now on: the application's palette is made again each
// time the preference is learnt or changes, and whenever Qt's own platform theme changes.
void FollowDesktop();

// The preference the palette was last made for.
color_scheme::Preference Preferred();

}  // namespace colours
