#include "desktop/server_time.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <deque>
#include <map>
#include <utility>

#include "desktop/x11/atom.h"
#include "desktop/x11/connection.h"

namespace server_time {

namespace {

// Appending nothing to a property of the program's own window makes the server send a
// PropertyNotify with its current time, and Qt takes its time from each PropertyNotify it
// handles. The waiting functions run once Qt has handled it.
class Clock : public QAbstractNativeEventFilter {
 public:
  explicit Clock(xcb_connection_t* connection)
      : connection_(connection), atom_(x11::Intern(connection, "_TUOPORA_TIME")) {}

  bool Ask(QWidget* window, std::function<void()> then) {
    if (atom_ == XCB_ATOM_NONE) return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    waiting_[id].push_back({window, std::move(then)});
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, id, atom_, XCB_ATOM_INTEGER, 32, 0,
                        nullptr);
    xcb_flush(connection_);
    return true;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    const auto waiting = waiting_.find(notify->window);
    if (notify->atom != atom_ || waiting == waiting_.end()) return false;
    // One answer for each request, in order.
    auto [window, then] = std::move(waiting->second.front());
    waiting->second.pop_front();
    if (waiting->second.empty()) waiting_.erase(waiting);
    // Queued, so Qt handles the event, and takes its time, first.
    if (window) QTimer::singleShot(0, window, std::move(then));
    return false;
  }

 private:
  struct Waiting {
    QPointer<QWidget> window;
    std::function<void()> then;
  };
  xcb_connection_t* connection_;
  xcb_atom_t atom_;
  std::map<xcb_window_t, std::deque<Waiting>> waiting_;
};

// Only on X11: elsewhere there is no server to ask.
Clock* TheClock() {
  static Clock* const clock = []() -> Clock* {
    xcb_connection_t* connection = x11::Connection();
    if (connection == nullptr) return nullptr;
    auto* clock = new Clock(connection);
    qApp->installNativeEventFilter(clock);
    return clock;
  }();
  return clock;
}

}  // namespace

void AfterCatchingUp(QWidget* window, std::function<void()> then) {
  Clock* clock = TheClock();
  if (clock == nullptr || !clock->Ask(window, then)) QTimer::singleShot(0, window, std::move(then));
}

void MoveKeyboard(const QWidget* window) {
  xcb_connection_t* connection = x11::Connection();
  const auto target = static_cast<xcb_window_t>(window->internalWinId());
  if (connection == nullptr || target == 0) return;
  // Checked, so that a window the window manager has just unmapped costs no error message.
  const xcb_void_cookie_t cookie =
      xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
  std::free(xcb_request_check(connection, cookie));
}

}  // namespace server_time
