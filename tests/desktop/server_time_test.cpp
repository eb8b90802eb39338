// The X server's time as the program hears it. A request for the keyboard made once the program
// has caught up with the server carries a time no older than the server's when the program asked:
// window managers weigh it against the user's last action, and X ignores an older focus change.
// On an X server of its own with no window manager: the test announces _NET_ACTIVE_WINDOW as one
// does, and reads the requests the program sends.
#include <xcb/xcb.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <optional>

#include "desktop/server_time.h"
#include "desktop/x11/atom.h"

namespace {

// A window manager's part, on a connection of its own: it says it honours _NET_ACTIVE_WINDOW,
// and hears the requests, which Qt sends to the root window for its structure.
class WindowManager {
 public:
  WindowManager() : connection_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    active_ = x11::Intern(connection_, "_NET_ACTIVE_WINDOW");
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_,
                        x11::Intern(connection_, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1, &active_);
    const uint32_t notify = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &notify);
    // A window of its own, whose property changes tell the server's time.
    clock_ = xcb_generate_id(connection_);
    const uint32_t property = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, clock_, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &property);
    xcb_flush(connection_);
  }
  ~WindowManager() { xcb_disconnect(connection_); }

  // The server's time now.
  xcb_timestamp_t ServerTime() {
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, clock_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection_);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
      const bool answer = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
      const xcb_timestamp_t time =
          answer ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
      std::free(event);
      if (answer) return time;
    }
    return 0;
  }

  // The time an activation request for `window` carried, once one has come.
  std::optional<xcb_timestamp_t> Activation(xcb_window_t window) {
    std::optional<xcb_timestamp_t> time;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (message->type == active_ && message->window == window) time = message->data.data32[1];
      }
      std::free(event);
    }
    return time;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_window_t clock_;
  xcb_atom_t active_;
};

WindowManager* manager = nullptr;

}  // namespace

class ServerTimeTest : public QObject {
  Q_OBJECT

 private slots:
  void activationAfterCatchingUpCarriesTheServersTime() {
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The server's clock moves on while the program hears nothing from it, as while a user
    // reads; then the program asks for the keyboard.
    QTest::qWait(50);
    const xcb_timestamp_t asked = manager->ServerTime();
    server_time::AfterCatchingUp(&window, [&window] { window.activateWindow(); });
    std::optional<xcb_timestamp_t> carried;
    QVERIFY(QTest::qWaitFor(
        [&] { return (carried = manager->Activation(window.winId())).has_value(); }, 10'000));
    QVERIFY2(*carried >= asked, qPrintable(QString("the request carried %1, the server's time "
                                                   "was %2 when the program asked")
                                               .arg(*carried)
                                               .arg(asked)));
  }
};

int main(int argc, char** argv) {
  WindowManager windowManager;  // before Qt reads what the window manager supports
  manager = &windowManager;
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  ServerTimeTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "server_time_test.moc"
