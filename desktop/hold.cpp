#include "desktop/hold.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "desktop/platform.h"
#include "desktop/server_time.h"
#include "desktop/window_place.h"

namespace hold {

namespace {

// As the native window has it: Qt 6.8 tells the widget later than the window, whose change is
// what the keeper hears. Not on Wayland, where Qt never hears of a restore and the native window
// stays minimised once Qt's title bar has minimised it; the widget's state is shown anew.
bool QtTakesForMinimised(const QWidget* window) {
  const QWindow* native = window->windowHandle();
  const bool nativeKnows = native != nullptr && !platform::OnWayland();
  return (nativeKnows ? native->windowStates() : window->windowState()) & Qt::WindowMinimized;
}

// Qt reads a window's WM_STATE, which KWin sets to minimised for a window it rolls up, and KWin 5
// to restored for a minimised window it unrolls; the window manager marks a minimised window
// hidden, and mutter a rolled-up one too. So a rolled-up window is minimised only where both say
// so, any other where either does.
bool Minimised(const QWidget* window) {
  const window_place::Place place = window_place::Of(window);
  return place.rolledUp ? QtTakesForMinimised(window) && place.hidden
                        : QtTakesForMinimised(window) || place.hidden;
}

void Restore(QWidget* window) {
  if (Minimised(window)) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

// How long a Wayland compositor may take to grant an activation the program asked for.
constexpr int kActivationGrantMs = 1000;

// A dialog paired with the main window: what its "OK" does, whether the window manager has shown
// it since it was last hidden (mutter 48 marks a dialog minimised for a moment before it shows
// it: that is no minimise of the user's), and whether it was down when last looked at.
class Held : public QObject {
 public:
  Held(QWidget* dialog, std::function<void()> ok)
      : QObject(dialog), ok(std::move(ok)), window_(dialog->windowHandle()) {
    setObjectName(kName);
    window_->installEventFilter(this);
    grantWait.setSingleShot(true);
    grantWait.setInterval(kActivationGrantMs);
  }

  static Held* Of(QWidget* dialog) {
    return static_cast<Held*>(dialog->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
  }

  const std::function<void()> ok;
  // The wait for the compositor to grant the keyboard the program asked for; it ends with the
  // showing, so that a wait from an earlier showing never ends the dialog shown again.
  QTimer grantWait;
  bool shown = false;
  bool wasDown = false;
  // Minimised by Qt's own title bar on Wayland: Qt 6.4 forgets it at once, as the compositor
  // tells nothing back.
  bool minimisedOnWayland = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_->isExposed()) shown = true;
    if (event->type() == QEvent::Hide) {
      shown = wasDown = false;
      grantWait.stop();
    }
    return false;
  }

 private:
  static constexpr char kName[] = "tuopora_held";
  QWindow* window_;
};

// The main window's keeper. After any change it hears of (a window minimised, restored,
// activated, rolled up, moved to a workspace, shown or hidden), it looks at the windows as they
// now are and asks for what the rule lacks:
// - while a window holds the user, that window is on screen wherever the main window is and has
//   the keyboard whenever the program has it, or nobody has;
// - when it goes, the main window is restored, on the current workspace and active.
class Keeper : public QObject {
 public:
  static Keeper* Of(QWidget* mainWindow) {
    QObject* found = mainWindow->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
    return found != nullptr ? static_cast<Keeper*>(found) : new Keeper(mainWindow);
  }

  void Add(QWidget* dialog, std::function<void()> ok) {
    dialog->winId();
    Held* held = new Held(dialog, std::move(ok));
    connect(&held->grantWait, &QTimer::timeout, this, [this, dialog, held] {
      if (Holder() == dialog && !dialog->isActiveWindow() && main_->isActiveWindow()) held->ok();
    });
    Watch(dialog->windowHandle());
    connect(dialog->windowHandle(), &QWindow::windowStateChanged, this,
            [dialog](Qt::WindowState state) {
              if (state == Qt::WindowMinimized && platform::OnWayland())
                Held::Of(dialog)->minimisedOnWayland = true;
            });
    connect(dialog->windowHandle(), &QWindow::visibleChanged, this, [this, dialog](bool visible) {
      if (!visible)
        server_time::AfterCatchingUp(main_, [this, gone = QPointer<QWidget>(dialog)] {
          GiveBack(gone);
          BringBackMain();
        });
    });
  }

  QPointer<QWidget> about;        // the About window, once shown
  QPointer<QWidget> focusBefore;  // where the focus was when it was shown

 private:
  static constexpr char kName[] = "tuopora_keeper";

  explicit Keeper(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
    setObjectName(kName);
    mainWindow->winId();
    Watch(mainWindow->windowHandle());
    window_place::Watch(this, [this] { Look(); });
  }

  void Watch(QWindow* window) {
    connect(window, &QWindow::windowStateChanged, this, [this] { Look(); });
    connect(window, &QWindow::activeChanged, this, [this] { Look(); });
    window->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose) Look();
    return false;
  }

  // Once the program has heard all the window manager said with the change: a window manager
  // that minimises the holding window may hand the keyboard to the main window just before it
  // (KWin), and Windows activates a window it restores before Qt hears of the restore.
  void Look() {
    if (looking_) return;
    looking_ = true;
    server_time::AfterCatchingUp(main_, [this] {
      looking_ = false;
      Keep();
    });
  }

  QWidget* Holder() const {
    QWidget* holder = QApplication::activeModalWidget();
    if (holder == nullptr && !main_->isEnabled() && about && about->isVisible()) holder = about;
    return holder != main_ && holder != nullptr && Held::Of(holder) != nullptr ? holder : nullptr;
  }

  // The window manager names `window` active, and no window of the program has the keyboard:
  // xfwm4 leaves it on the frame of a rolled-up window that it unrolls (4.20), or on none once a
  // box it had rolled up has gone.
  static bool KeyboardLeftOutside(const QWidget* window) {
    return QApplication::activeWindow() == nullptr && window->windowHandle()->isExposed() &&
           window_place::Active(window);
  }

  void Keep() {
    QWidget* holder = Holder();
    if (holder == nullptr || !holder->isVisible()) {
      if (main_->isEnabled() && KeyboardLeftOutside(main_)) server_time::MoveKeyboard(main_);
      return;
    }
    Held* held = Held::Of(holder);
    const bool down =
        (Minimised(holder) || std::exchange(held->minimisedOnWayland, false)) && held->shown;

    const bool wasDown = std::exchange(held->wasDown, down);
    if (down && platform::OnWayland()) {
      // No request restores a minimised window there (KWin's activation does, weston's has
      // none), and Qt 6.4 is not told when the compositor restores it.
      held->ok();
      return;
    }
    if (down && !wasDown) {
      // The user took it down: the program goes down with it.
      if (!Minimised(main_)) main_->showMinimized();
      return;
    }
    if (down && !Minimised(main_)) Restore(holder);  // the main window came back: it comes too

    const window_place::Place place = window_place::Of(holder);
    const window_place::Place mainPlace = window_place::Of(main_);
    if (place.rolledUp && !mainPlace.rolledUp) window_place::Unroll(holder);
    if (place.workspace && mainPlace.workspace && place.workspace != mainPlace.workspace)
      window_place::MoveTo(holder, *mainPlace.workspace);

    // The window manager may have given the main window the keyboard while Qt still takes the
    // holder for the active window (KWin 5, on a click on the main window behind a message box).
    const bool mainHasKeyboard =
        !Minimised(main_) &&
        ((main_->isActiveWindow() && !holder->isActiveWindow()) || window_place::Active(main_));
    const bool nobodyHas = QApplication::activeWindow() == nullptr && window_place::NoneActive() &&
                           holder->windowHandle()->isExposed();
    const bool leftOutside = KeyboardLeftOutside(holder);
    if (mainHasKeyboard || nobodyHas || leftOutside)
      Activate(holder, mainHasKeyboard || leftOutside);
  }

  void Activate(QWidget* holder, bool moveKeyboard) {
    Restore(holder);
    holder->raise();
    holder->activateWindow();
    if (moveKeyboard) server_time::MoveKeyboard(holder);
    // On Wayland a compositor may refuse (mutter grants an activation only for the click that
    // asked for it, and Qt 6.4 is not told when mutter's Super+H minimises the dialog): if the
    // main window still has the keyboard a second later, the dialog ends as its "OK" does,
    // rather than leave the main window greyed with the keyboard and nothing to click.
    if (platform::OnWayland()) Held::Of(holder)->grantWait.start();
  }

  // A holding window that went and is kept for later (the About window) gives its native window
  // back, and makes a new one when shown again: a window manager that missed its unmapping
  // (xfwm4, when it hid a rolled-up window) still kept it, and showed it again on a workspace
  // switch, black, where the program has no window. No window manager keeps a destroyed window.
  static void GiveBack(QWidget* gone) {
    if (gone && !gone->isVisible() && gone->windowHandle() != nullptr)
      gone->windowHandle()->destroy();
  }

  // The holding window went: never the whole program gone from the screen, or the main window
  // left where the user is not.
  void BringBackMain() {
    if (Holder() != nullptr || !main_->isVisible()) return;
    // Moved before it is restored: KWin 6 takes the user to the workspace of a window restored
    // elsewhere, and the move that followed took the main window away from there.
    const window_place::Place place = window_place::Of(main_);
    const std::optional<unsigned> current = window_place::CurrentWorkspace();
    if (current && place.workspace && place.workspace != current)
      window_place::MoveTo(main_, *current);
    Restore(main_);
    if (place.rolledUp) window_place::Unroll(main_);
    // As a pager asks: with the desktop shown, mutter refuses the program's own activation.
    window_place::Activate(main_);
    main_->raise();
    main_->activateWindow();
  }

  QWidget* main_;
  bool looking_ = false;
};

}  // namespace

void Begin(QWidget* mainWindow, QWidget* about) {
  Keeper* keeper = Keeper::Of(mainWindow);
  keeper->about = about;
  keeper->focusBefore = mainWindow->focusWidget();
  mainWindow->setEnabled(false);
  // A Wayland compositor is told it is modal (xdg-dialog, from Qt 6.8): KWin 6 then brings it
  // back with the main window, with the keyboard, where it left the keyboard on the main window
  // and no request of the program's could move it.
  if (platform::OnWayland()) about->setWindowModality(Qt::WindowModal);
  about->showNormal();
  about->raise();
  about->activateWindow();
}

void End(QWidget* mainWindow) {
  mainWindow->setEnabled(true);
  Keeper* keeper = Keeper::Of(mainWindow);
  if (keeper->focusBefore) keeper->focusBefore->setFocus(Qt::OtherFocusReason);
  keeper->focusBefore = nullptr;
}

void Pair(QWidget* dialog, QWidget* mainWindow, std::function<void()> ok) {
  Keeper::Of(mainWindow)->Add(dialog, std::move(ok));
}

}  // namespace hold
