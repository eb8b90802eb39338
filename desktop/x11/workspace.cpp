/*
 * Moves a main window after its dialog when the window manager puts the dialog on another
 * workspace. Follow registers the pair with a single Follower, a native event filter made on the
 * first call. On each new workspace value for a visible dialog, the filter reads the workspace of
 * both windows from the server and, if they differ, asks the window manager to move the main
 * window.
 */
#include "desktop/workspace.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <optional>
#include <vector>

#include "desktop/x11/atom.h"
#include "desktop/x11/connection.h"

namespace workspace {

namespace {

// Reads the workspaces the window manager puts each dialog on (_NET_WM_DESKTOP, which it writes
// on the window and the server reports in a PropertyNotify) and asks for the main window to be
// moved there, as a pager does.
class Follower : public QAbstractNativeEventFilter {
 public:
  explicit Follower(xcb_connection_t* connection)
      : connection_(connection), atom_(x11::Intern(connection, "_NET_WM_DESKTOP")) {}

  void Add(QWidget* dialog, QWidget* mainWindow) {
    // Pairs that have lost a window are dropped only here, so the event filter must still test
    // both pointers.
    std::erase_if(pairs_, [](const Pair& pair) { return !pair.dialog || !pair.mainWindow; });
    pairs_.push_back({dialog, mainWindow});
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || atom_ == XCB_ATOM_NONE) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    // A deleted property names no workspace to follow.
    if (notify->atom != atom_ || notify->state != XCB_PROPERTY_NEW_VALUE) return false;
    for (const Pair& pair : pairs_) {
      if (!pair.dialog || !pair.mainWindow || !pair.dialog->isVisible() ||
          pair.dialog->internalWinId() != notify->window)
        continue;
      const auto main = static_cast<xcb_window_t>(pair.mainWindow->internalWinId());
      // The event says only that the property changed, so the value is fetched from the server.
      const std::optional<uint32_t> there = Desktop(notify->window);
      // With the dialog on workspace 2 and the main window on 0, the main window is asked to go to
      // 2; once both are on 2 nothing is sent. A main window whose workspace is unknown is asked
      // to move too.
      if (main != 0 && there && there != Desktop(main)) MoveTo(main, *there);
    }
    return false;
  }

 private:
  struct Pair {
    QPointer<QWidget> dialog, mainWindow;
  };

  std::optional<uint32_t> Desktop(xcb_window_t window) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection_, 0, window, atom_, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
    std::optional<uint32_t> desktop;
    // Exactly one 32-bit value is accepted; a missing property or one of another type leaves the
    // result empty.
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
      desktop = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return desktop;
  }

  // The request a pager sends (source 2); the window manager decides.
  void MoveTo(xcb_window_t window, uint32_t desktop) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atom_;
    request.data.data32[0] = desktop;
    request.data.data32[1] = 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_send_event(connection_, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_;
  xcb_atom_t atom_;
  std::vector<Pair> pairs_;
};

}  // namespace

void Follow(QWidget* dialog, QWidget* mainWindow) {
  // One filter serves all pairs; off X11 it stays null and Follow does nothing.
  static Follower* const follower = []() -> Follower* {
    xcb_connection_t* connection = x11::Connection();
    if (connection == nullptr) return nullptr;
    auto* follower = new Follower(connection);
    qApp->installNativeEventFilter(follower);
    return follower;
  }();
  if (follower != nullptr) follower->Add(dialog, mainWindow);
}

}  // namespace workspace
