/*
 * Writes the application's desktop file name on each of its top-level windows as it is shown,
 * under two property names. Announce installs one event filter on the whole application, which
 * catches the show events and sends the properties over Qt's own connection. The server handles
 * one connection's requests in order, so the names are in place before the window is mapped.
 */
#include "desktop/desktop_entry.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "desktop/x11/atom.h"
#include "desktop/x11/connection.h"

namespace desktop_entry {

namespace {

class Announcer : public QObject {
 public:
  explicit Announcer(xcb_connection_t* connection)
      : QObject(qApp),
        connection_(connection),
        utf8_(x11::Intern(connection, "UTF8_STRING")),
        names_{x11::Intern(connection, "_KDE_NET_WM_DESKTOP_FILE"),
               x11::Intern(connection, "_GTK_APPLICATION_ID")},
        entry_(QGuiApplication::desktopFileName().toUtf8()) {}

 protected:
  // The native window exists by the time a widget gets its show event, and is not yet mapped.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || widget->internalWinId() == 0) return false;
    for (const xcb_atom_t name : names_) {
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE,
                          static_cast<xcb_window_t>(widget->internalWinId()), name, utf8_, 8,
                          static_cast<uint32_t>(entry_.size()), entry_.constData());
    }
    return false;
  }

 private:
  xcb_connection_t* connection_;
  xcb_atom_t utf8_;
  xcb_atom_t names_[2];
  QByteArray entry_;
};

}  // namespace

// Call it once the application exists and its desktop file name is set: the name is read only
// here, and an empty one installs nothing.
void Announce() {
  xcb_connection_t* connection = x11::Connection();
  if (connection == nullptr || QGuiApplication::desktopFileName().isEmpty()) return;
  qApp->installEventFilter(new Announcer(connection));
}

}  // namespace desktop_entry
