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

// Reads the settings' byte layout: a byte order, a serial, a count, then each setting as a type
// (0 integer, 1 string, 2 colour), its name and the serial of its last change, and its value,
// each part padded to four bytes.
class Reader {
 public:
  Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {
    if (size_ > 0) bigEndian_ = data_[0] == 1;
  }

  QString String(const QByteArray& wanted) {
    if (!Skip(4) || !Skip(4)) return {};  // byte order and padding, serial
    uint32_t count = 0;
    if (!Card32(count)) return {};
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t type = 0;
      uint16_t nameLength = 0;
      uint32_t serial = 0;
      if (!Card8(type) || !Skip(1) || !Card16(nameLength)) return {};
      const QByteArray name = Bytes(nameLength);
      if (!Skip(Padding(nameLength)) || !Card32(serial)) return {};
      if (type == 0) {
        if (!Skip(4)) return {};
      } else if (type == 1) {
        uint32_t length = 0;
        if (!Card32(length) || length > size_) return {};
        const QByteArray value = Bytes(length);
        if (name == wanted) return QString::fromUtf8(value);
        if (!Skip(Padding(length))) return {};
      } else if (type == 2) {
        if (!Skip(8)) return {};
      } else {
        return {};
      }
    }
    return {};
  }

 private:
  static size_t Padding(size_t length) { return (4 - length % 4) % 4; }

  bool Skip(size_t bytes) {
    if (bytes > size_ - at_) return false;
    at_ += bytes;
    return true;
  }
  QByteArray Bytes(size_t bytes) {
    if (bytes > size_ - at_) bytes = size_ - at_;
    const QByteArray read(reinterpret_cast<const char*>(data_ + at_), static_cast<int>(bytes));
    at_ += bytes;
    return read;
  }
  template <typename Number>
  bool Card(Number& number) {
    if (sizeof(Number) > size_ - at_) return false;
    number = 0;
    for (size_t i = 0; i < sizeof(Number); ++i) {
      const size_t byte = bigEndian_ ? i : sizeof(Number) - 1 - i;
      number = static_cast<Number>((number << 8) | data_[at_ + byte]);
    }
    at_ += sizeof(Number);
    return true;
  }
  bool Card8(uint8_t& number) { return Card(number); }
  bool Card16(uint16_t& number) { return Card(number); }
  bool Card32(uint32_t& number) { return Card(number); }

  const unsigned char* data_;
  size_t size_;
  size_t at_ = 0;
  bool bigEndian_ = false;
};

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
  if (reply != nullptr && reply->format == 8) {
    const auto* data = static_cast<const unsigned char*>(xcb_get_property_value(reply));
    name = Reader(data, static_cast<size_t>(xcb_get_property_value_length(reply)))
               .String("Net/ThemeName");
  }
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
