// The Microsoft Windows side of what differs between platforms: one desktop, always there, no
// desktop entry to name (the Start menu's shortcut carries the icon and name), no server whose
// time to wait for, and no compositor that demands sizes; the fonts are Windows' own.
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "desktop/color_scheme.h"
#include "desktop/desktop_entry.h"
#include "desktop/display.h"
#include "desktop/fixed_size.h"
#include "desktop/font_families.h"
#include "desktop/server_time.h"
#include "desktop/window_place.h"

namespace color_scheme {

// The apps' light or dark mode, which Qt reads from the registry and follows as it changes.
void Follow(QObject* context, std::function<void(Preference)> changed) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  const auto tell = [changed](Qt::ColorScheme scheme) {
    if (scheme == Qt::ColorScheme::Dark)
      changed(Preference::Dark);
    else if (scheme == Qt::ColorScheme::Light)
      changed(Preference::Light);
    else
      changed(Preference::None);
  };
  QStyleHints* hints = QGuiApplication::styleHints();
  QObject::connect(hints, &QStyleHints::colorSchemeChanged, context, tell);
  tell(hints->colorScheme());
#else
  (void)context;
  (void)changed;
#endif
}

}  // namespace color_scheme

namespace display {

bool Choose() {
  return true;
}

QByteArray Name() {
  return "the Windows desktop";
}

}  // namespace display

namespace desktop_entry {

void Announce() {}

}  // namespace desktop_entry

namespace font_families {

// Not Wine's TrueType "MS Sans Serif": its letters are wider than the layout's, and captions
// were cut; where Microsoft Sans Serif is missing, a fitted substitute stands in.
QStringList Preferred() {
  return {"Microsoft Sans Serif"};
}

// Microsoft Sans Serif's lines are those the form was laid out with.
void UseLayoutLineMetrics() {}

// Windows keeps its fonts' list ready for every program.
void StartReading() {}

}  // namespace font_families

namespace server_time {

void AfterCatchingUp(QWidget* window, std::function<void()> then) {
  QTimer::singleShot(0, window, std::move(then));
}

// Windows keeps the keyboard on a modal dialog itself.
void MoveKeyboard(const QWidget*) {}

}  // namespace server_time

namespace fixed_size {

void KeepOnPlatform(QWidget*) {}

}  // namespace fixed_size

// Windows does not roll windows up, and its virtual desktops are left to it.
namespace window_place {

Place Of(const QWidget*) {
  return {};
}
std::optional<unsigned> CurrentWorkspace() {
  return std::nullopt;
}
bool NoneActive() {
  return false;
}
bool Active(const QWidget*) {
  return false;
}
void Unroll(const QWidget*) {}
void MoveTo(const QWidget*, unsigned) {}
void Activate(const QWidget*) {}
void Watch(QObject*, std::function<void()>) {}

}  // namespace window_place
