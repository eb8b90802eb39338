/*
 * Reads a window's state from the EWMH properties the window manager writes, and asks for changes
 * with client messages to the root window. The functions at the end all go through one Watcher,
 * made at the first call; without an X11 connection they do nothing or give an empty or false
 * answer. Nothing read is kept: each question is a fresh round trip to the server. A request only
 * sends, so its effect shows once the window manager has rewritten the property, which is also
 * when the watching callbacks run.
 */
#include "desktop/window_place.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "desktop/x11/atom.h"
#include "desktop/x11/connection.h"

namespace window_place {

namespace {

// The EWMH properties the window manager writes, read as they change (PropertyNotify, which the
// server sends for the program's own windows and, as Qt listens there too, for the root window).
class Watcher : public QAbstractNativeEventFilter {
 public:
  explicit Watcher(xcb_connection_t* connection)
      : connection_(connection),
        root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
        state_(x11::Intern(connection, "_NET_WM_STATE")),
        shaded_(x11::Intern(connection, "_NET_WM_STATE_SHADED")),
        hidden_(x11::Intern(connection, "_NET_WM_STATE_HIDDEN")),
        desktop_(x11::Intern(connection, "_NET_WM_DESKTOP")),
        current_(x11::Intern(connection, "_NET_CURRENT_DESKTOP")),
        active_(x11::Intern(connection, "_NET_ACTIVE_WINDOW")),
        clients_(x11::Intern(connection, "_NET_CLIENT_LIST")) {}

  // Returns false on every path, so Qt still gets the event. The callbacks run inside the filter,
  // before Qt has handled the event itself.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client: 156 & 0x7f is 28, PropertyNotify, just as
    // a plain 28 is.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const xcb_atom_t atom = reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom;
    // Shaded and hidden are values inside the state property, not properties of their own, so
    // state_ covers both. The window is not compared: a change on any window counts.
    if (atom != state_ && atom != desktop_ && atom != current_ && atom != active_) return false;
    // A destroyed context leaves a null pointer here; its entry goes before the calls, so no
    // callback runs for an object already gone.
    std::erase_if(watching_, [](const Watching& w) { return !w.context; });
    for (const Watching& w : watching_) w.changed();
    return false;
  }

  // Waits for the server's answer. `most` counts 32-bit values, not bytes, and a longer property
  // is cut there. A missing property, another type or a failed request all give an empty list.
  std::vector<uint32_t> Read(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                             uint32_t most = 32) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection_, 0, window, property, type, 0, most);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
    std::vector<uint32_t> values;
    if (reply != nullptr && reply->format == 32) {
      // Copied, not assigned from a range: GCC 14 then warns falsely of freeing a bad pointer.
      values.resize(xcb_get_property_value_length(reply) / 4);
      std::copy_n(static_cast<const uint32_t*>(xcb_get_property_value(reply)), values.size(),
                  values.begin());
    }
    std::free(reply);
    return values;
  }

  Place Of(xcb_window_t window) {
    Place place;
    for (const uint32_t state : Read(window, state_, XCB_ATOM_ATOM)) {
      place.rolledUp = place.rolledUp || state == shaded_;
      place.hidden = place.hidden || state == hidden_;
    }
    const std::vector<uint32_t> desktop = Read(window, desktop_, XCB_ATOM_CARDINAL);
    // 0xFFFFFFFF is EWMH's mark for a window on every desktop; it ends as no workspace, as a
    // missing property does, while 0 is a real workspace, the first.
    if (!desktop.empty() && desktop[0] != 0xFFFFFFFF) place.workspace = desktop[0];
    return place;
  }

  std::optional<unsigned> Current() {
    const std::vector<uint32_t> current = Read(root_, current_, XCB_ATOM_CARDINAL);
    return current.empty() ? std::nullopt : std::optional<unsigned>(current[0]);
  }

  xcb_window_t ActiveWindow() {
    const std::vector<uint32_t> active = Read(root_, active_, XCB_ATOM_WINDOW);
    return active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active[0];
  }

  // None active, or one the window manager does not list among the windows it manages (where
  // it keeps a list): mutter 48 names a window of its own, off screen, once the window it had
  // activated went to another workspace and came back. No program's window has the keyboard.
  bool NoneActive() {
    const xcb_window_t active = ActiveWindow();
    if (active == XCB_WINDOW_NONE) return true;
    // The default of 32 could cut the list short, and a managed window beyond the cut would pass
    // for an unmanaged one.
    const std::vector<uint32_t> clients = Read(root_, clients_, XCB_ATOM_WINDOW, 4096);
    // With clients 5 and 9, an active 7 gives true and an active 9 false; an empty list gives
    // false, as nothing can then be told.
    return !clients.empty() && std::ranges::find(clients, active) == clients.end();
  }

  // A request as a pager sends it (its source, 2, in `data`); the window manager decides.
  void Ask(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 4> data) {
    // Zeroed first, since `data` fills four of the message's five words and the last must go out
    // as 0.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = type;
    std::copy(data.begin(), data.end(), request.data.data32);
    // Addressed to the root window with the masks a window manager listens with; the window meant
    // travels inside the message.
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
  }

  // The place of the source, 2, differs by message: fourth word for a state, second for a desktop,
  // first for an activation.
  void Unroll(xcb_window_t window) { Ask(window, state_, {0 /* remove */, shaded_, 0, 2}); }
  void MoveTo(xcb_window_t window, uint32_t desktop) { Ask(window, desktop_, {desktop, 2, 0, 0}); }
  void Activate(xcb_window_t window) { Ask(window, active_, {2, XCB_CURRENT_TIME, 0, 0}); }

  void Add(QObject* context, std::function<void()> changed) {
    watching_.push_back({context, std::move(changed)});
  }

 private:
  struct Watching {
    QPointer<QObject> context;
    std::function<void()> changed;
  };
  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_atom_t state_, shaded_, hidden_, desktop_, current_, active_, clients_;
  std::vector<Watching> watching_;
};

// Only on X11.
Watcher* TheWatcher() {
  // Runs once, and a null result is kept as well, so the application must exist before the first
  // call. The filter is never deleted, as Qt does not own it.
  static Watcher* const watcher = []() -> Watcher* {
    xcb_connection_t* connection = x11::Connection();
    if (connection == nullptr) return nullptr;
    auto* watcher = new Watcher(connection);
    qApp->installNativeEventFilter(watcher);
    return watcher;
  }();
  return watcher;
}

// Gives 0 for a widget with no native window yet, where winId() would create one just to answer a
// question.
xcb_window_t Id(const QWidget* window) {
  return static_cast<xcb_window_t>(window->internalWinId());
}

}  // namespace

Place Of(const QWidget* window) {
  Watcher* watcher = TheWatcher();
  return watcher != nullptr && Id(window) != 0 ? watcher->Of(Id(window)) : Place{};
}

std::optional<unsigned> CurrentWorkspace() {
  Watcher* watcher = TheWatcher();
  return watcher != nullptr ? watcher->Current() : std::nullopt;
}

bool NoneActive() {
  Watcher* watcher = TheWatcher();
  return watcher != nullptr && watcher->NoneActive();
}

// The test for 0 matters: no active window is 0 too, and would otherwise equal a widget without a
// native window.
bool Active(const QWidget* window) {
  Watcher* watcher = TheWatcher();
  return watcher != nullptr && Id(window) != 0 && watcher->ActiveWindow() == Id(window);
}

void Unroll(const QWidget* window) {
  if (Watcher* watcher = TheWatcher(); watcher != nullptr && Id(window) != 0)
    watcher->Unroll(Id(window));
}

void MoveTo(const QWidget* window, unsigned workspace) {
  if (Watcher* watcher = TheWatcher(); watcher != nullptr && Id(window) != 0)
    watcher->MoveTo(Id(window), workspace);
}

void Activate(const QWidget* window) {
  if (Watcher* watcher = TheWatcher(); watcher != nullptr && Id(window) != 0)
    watcher->Activate(Id(window));
}

// Does not call `changed` at once; a caller that needs the present state has to ask for it.
void Watch(QObject* context, std::function<void()> changed) {
  if (Watcher* watcher = TheWatcher(); watcher != nullptr)
    watcher->Add(context, std::move(changed));
}

}  // namespace window_place
