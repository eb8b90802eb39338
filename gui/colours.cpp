#include "gui/colours.h"

#include <QApplication>
#include <cmath>
#include <initializer_list>

namespace colours {

namespace {

double Luminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// Black and white stand out equally from a background of this luminance.
constexpr double kMidLuminance = 0.179;

bool IsDark(const QColor& background) {
  return Luminance(background) < kMidLuminance;
}

QColor Mix(const QColor& from, const QColor& to, double share) {
  const auto mixed = [share](double a, double b) { return a + share * (b - a); };
  return QColor::fromRgbF(mixed(from.redF(), to.redF()), mixed(from.greenF(), to.greenF()),
                          mixed(from.blueF(), to.blueF()));
}

// The colour moved toward black on a light background, or white on a dark one, only as far as
// it must to stand out from every background it is drawn on by `ratio`.
QColor StandingOut(QColor colour, std::initializer_list<QColor> backgrounds, double ratio) {
  for (const QColor& background : backgrounds) {
    const QColor extreme = IsDark(background) ? Qt::white : Qt::black;
    for (int step = 0; step <= 40 && Contrast(colour, background) < ratio; ++step)
      colour = Mix(colour, extreme, 0.05);
    if (Contrast(colour, background) < ratio) colour = extreme;
  }
  return colour;
}

// Fusion's light colours, to which its disabled text is made legible below.
QPalette OurLight() {
  QPalette palette(QColor(0xef, 0xef, 0xef));
  palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf7));
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
  palette.setColor(QPalette::ToolTipText, Qt::black);
  palette.setColor(QPalette::Link, QColor(0x00, 0x00, 0xff));
  palette.setColor(QPalette::PlaceholderText, QColor(0x6e, 0x6e, 0x6e));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, QColor(0xbe, 0xbe, 0xbe));
  palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xef, 0xef, 0xef));
  palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
  return palette;
}

// A dark grey of the same build: text a little off white, fields darker than the window.
QPalette OurDark() {
  QPalette palette(QColor(0x35, 0x35, 0x35));
  palette.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
  palette.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
  palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
  palette.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
  palette.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
  palette.setColor(QPalette::BrightText, Qt::white);
  palette.setColor(QPalette::Highlight, QColor(0x1f, 0x6f, 0xb5));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3a));
  palette.setColor(QPalette::ToolTipText, QColor(0xe8, 0xe8, 0xe8));
  palette.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
  palette.setColor(QPalette::LinkVisited, QColor(0xc0, 0x9c, 0xff));
  palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
  palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x50));
  return palette;
}

// Beyond 4.5:1, as small text is smoothed: its strokes are seldom a whole pixel wide, and their
// darkest pixels fall a fifth short of the text's colour.
constexpr double kTextAim = 8.0;

void MakeLegible(QPalette& palette) {
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const auto colour = [&](QPalette::ColorRole role) { return palette.color(group, role); };
    const auto legible = [&](QPalette::ColorRole text, std::initializer_list<QColor> under) {
      palette.setColor(group, text, StandingOut(colour(text), under, kTextAim));
    };
    legible(QPalette::WindowText, {colour(QPalette::Window)});
    // A disabled text box may be filled with the window's colour or its own.
    legible(QPalette::Text, {colour(QPalette::Base), colour(QPalette::Window)});
    legible(QPalette::ButtonText, {colour(QPalette::Button)});
    legible(QPalette::HighlightedText, {colour(QPalette::Highlight)});
    legible(QPalette::ToolTipText, {colour(QPalette::ToolTipBase)});
    legible(QPalette::PlaceholderText, {colour(QPalette::Base)});
  }
}

color_scheme::Preference preferred = color_scheme::Preference::None;

// Qt makes the application's palette again from its platform theme's, through the style's
// polish(), for a palette that sets no colour of its own: the style passes it to ForWindows.
void MakePaletteAgain() {
  QPalette fromTheme(Qt::black);
  fromTheme.setResolveMask(0);
  QApplication::setPalette(fromTheme);
}

}  // namespace

double Contrast(const QColor& one, const QColor& other) {
  const double a = Luminance(one) + 0.05;
  const double b = Luminance(other) + 0.05;
  return a > b ? a / b : b / a;
}

QPalette ForWindows(const QPalette& desktops, color_scheme::Preference preference) {
  const bool desktopsDark = IsDark(desktops.color(QPalette::Active, QPalette::Window));
  QPalette palette = desktops;
  if (preference == color_scheme::Preference::Dark && !desktopsDark) palette = OurDark();
  if (preference == color_scheme::Preference::Light && desktopsDark) palette = OurLight();
  MakeLegible(palette);
  return palette;
}

QColor Outline(const QPalette& palette, QPalette::ColorGroup group) {
  const QColor window = palette.color(group, QPalette::Window);
  const QColor base = palette.color(group, QPalette::Base);
  const QColor ink = palette.color(group, QPalette::WindowText);
  // A little beyond 3:1, so that the smoothed edge of a circle stands out as far.
  constexpr double kAim = kOutlineContrast + 0.3;
  for (int step = 0; step <= 20; ++step) {
    const QColor outline = Mix(window, ink, 0.2 + 0.04 * step);
    if (Contrast(outline, window) >= kAim && Contrast(outline, base) >= kAim) return outline;
  }
  return StandingOut(ink, {window, base}, kAim);
}

void FollowDesktop() {
  MakePaletteAgain();
  color_scheme::Follow(qApp, [](color_scheme::Preference preference) {
    preferred = preference;
    MakePaletteAgain();
  });
}

color_scheme::Preference Preferred() {
  return preferred;
}

}  // namespace colours
