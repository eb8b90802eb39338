#include "desktop/x11/xsettings.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "desktop/x11/atom.h"
#include "desktop/x11/connection.h"

namespace x11 {

namespace {

// The settings manager owns the selection _XSETTINGS_S0 (screen 0, the program's) and keeps the
// settings in a property of its window.
xcb_window_t Manager(xcb_connection_t* connection) {
  const xcb_get_selection_owner_cookie_t cookie =
      xcb_get_selection_owner(connection, Intern(connection, "_XSETTINGS_S0"));
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(connection, cookie, nullptr);
  const xcb_window_t owner = reply != nullptr ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
  std::free(reply);
  return owner;
}

// A string setting's value in the settings' bytes: each setting is a type (1 for a string), its
// name's length and the name, the serial of its last change and, for a string, its length and
// the string, each part padded to four bytes; the first byte tells the byte order.
QString StringSetting(const QByteArray& settings, const QByteArray& name) {
  const auto card = [&settings](qsizetype at, int bytes) {
    uint32_t number = 0;
    for (int i = 0; i < bytes; ++i)
      number = number << 8 |
               static_cast<unsigned char>(settings[at + (settings[0] == 1 ? i : bytes - 1 - i)]);
    return number;
  };
  for (qsizetype at = 12; (at = settings.indexOf(name, at)) >= 0; at += name.size()) {
    // The type and the length just before the name must be those of a string of this name.
    if (settings[at - 4] != 1 || card(at - 2, 2) != uint32_t(name.size())) continue;
    const qsizetype lengthAt = at + (name.size() + 3) / 4 * 4 + 4;
    if (lengthAt + 4 > settings.size()) return {};
    const uint32_t length = card(lengthAt, 4);
    if (length > settings.size() - lengthAt - 4) return {};
    return QString::fromUtf8(settings.mid(lengthAt + 4, length));
  }
  return {};
}

// Tells of each new value of the manager's settings property.
class Watcher : public QAbstractNativeEventFilter {
 public:
  Watcher(QObject* context, std::function<void()> changed, xcb_atom_t property)
      : context_(context), changed_(std::move(changed)), property_(property) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !context_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    if (reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == property_) changed_();
    return false;
  }

 private:
  QPointer<QObject> context_;
  std::function<void()> changed_;
  xcb_atom_t property_;
};

}  // namespace

QString GtkThemeName() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return {};
  const xcb_window_t manager = Manager(connection);
  if (manager == XCB_WINDOW_NONE) return {};
  const xcb_atom_t property = Intern(connection, "_XSETTINGS_SETTINGS");
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, manager, property, property, 0, 64 * 1024);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  QString name;
  if (reply != nullptr && reply->format == 8)
    name = StringSetting(QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                    xcb_get_property_value_length(reply)),
                         "Net/ThemeName");
  std::free(reply);
  return name;
}

void WatchSettings(QObject* context, std::function<void()> changed) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const xcb_window_t manager = Manager(connection);
  if (manager == XCB_WINDOW_NONE) return;
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection, manager, XCB_CW_EVENT_MASK, &events);
  xcb_flush(connection);
  qApp->installNativeEventFilter(
      new Watcher(context, std::move(changed), Intern(connection, "_XSETTINGS_SETTINGS")));
}

}  // namespace x11
