// How the form's measurements become Qt's: positions in twips and fonts in points, both at the
// 96 dots per inch the form was drawn for. Qt scales the logical pixels on HiDPI screens.
#pragma once

#include <QFont>
#include <QIcon>
#include <QRect>

class QFrame;

namespace look {

// 15 twips to a logical pixel, rounded to the nearest.
constexpr int Pixels(int twips) {
  return (twips + 7) / 15;
}

inline QRect Twips(int left, int top, int width, int height) {
  return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// The room a substitute is fitted to, measured in Liberation Sans Narrow and given in ems: the
// width of a line of the tightest captions, regular and bold, and the height of a line.
inline constexpr char kWidthSample[] =
    "Juontiaika h Palaminen h Sukupuoli Kappaleita Pulloina III apu@example.org";
inline constexpr double kSampleEms = 28.07;
inline constexpr double kSampleEmsBold = 30.02;
inline constexpr double kLineEms = 1.133;

// A font of the given point size in the platform's preferred family (font_families.h), sized in
// pixels so that it keeps step with the twips. Where the family is missing, the substitute is made
// to take no more room than the family would: a size step down while its lines are taller, then
// condensed while the caption line is wider.
QFont Font(double points, bool bold = false);

inline QFont OrdinaryFont() {
  return Font(8.25);
}
inline QFont FrameCaptionFont() {
  return Font(12, true);
}
inline QFont ButtonFont() {
  return Font(8.25, true);
}
inline QFont AboutTitleFont() {
  return Font(9.75, true);
}

// Fusion, drawn the same on every desktop, with check and option indicators as tall as the
// form's 13-pixel check boxes and option buttons, outlines that stand out, the font's lines as
// tall as the form was laid out with, and the desktop's light or dark colours followed
// (colours.h). Call once the application object exists, before any window is made.
void UseFormStyle();

// Draws a scroll area's outline again above its viewport and scroll bars. At a scale between
// whole ones (1.25, 1.75) Qt rounds each child's rectangle outwards, over the outline's last line,
// which the area itself draws beneath them: the list would lose its bottom edge.
void KeepOutlineOnTop(QFrame* area);

// The bottle with the red "III" label: the icon of both windows.
QIcon BottleIcon();

}  // namespace look
