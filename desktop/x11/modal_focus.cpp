/*
 * Gives the keyboard back to the open modal dialog when the X server hands it to another of the
 * program's windows. A native event filter sees each FocusIn before Qt does and, if a visible,
 * unminimised modal dialog has a different window, sets the input focus to that dialog.
 */
#include "desktop/modal_focus.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "desktop/x11/connection.h"

namespace modal_focus {

namespace {

class Relay : public QAbstractNativeEventFilter {
 public:
  explicit Relay(xcb_connection_t* connection) : connection_(connection) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, so it is masked off before the type
    // is compared.
    if ((event->response_type & 0x7f) != XCB_FOCUS_IN) return false;
    const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
    // A grab's focus events and the pointer's are no hand-over of the keyboard.
    if (focus->detail == XCB_NOTIFY_DETAIL_POINTER || focus->mode != XCB_NOTIFY_MODE_NORMAL)
      return false;
    const QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible() || (dialog->windowState() & Qt::WindowMinimized))
      return false;
    const auto target = static_cast<xcb_window_t>(dialog->internalWinId());
    // Setting the focus brings a FocusIn for the dialog itself, which stops here; without this
    // test each answer would cause another request.
    if (target == 0 || target == focus->event) return false;
    // Checked, so that a dialog the window manager has just unmapped costs no error message.
    const xcb_void_cookie_t cookie =
        xcb_set_input_focus_checked(connection_, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
    std::free(xcb_request_check(connection_, cookie));
    return false;
  }

 private:
  xcb_connection_t* connection_;
};

}  // namespace

void KeepOnModalDialog() {
  // A static's initialiser runs once, so repeated calls never stack a second filter.
  static const bool installed = [] {
    xcb_connection_t* connection = x11::Connection();
    if (connection != nullptr) qApp->installNativeEventFilter(new Relay(connection));
    return true;
  }();
  (void)installed;
}

}  // namespace modal_focus
