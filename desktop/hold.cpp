#include "desktop/hold.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "desktop/modal_focus.h"
#include "desktop/platform.h"
#include "desktop/server_time.h"
#include "desktop/workspace.h"

namespace hold {

namespace {

// The main window's side: what holds the user, and where the focus was.
class Waiting : public QObject {
 public:
  // The one for `mainWindow`, made on first use.
  static Waiting* Of(QWidget* mainWindow) {
    QObject* found = mainWindow->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
    return found != nullptr ? static_cast<Waiting*>(found) : new Waiting(mainWindow);
  }

  QPointer<QWidget> about;        // the About window, once shown
  QPointer<QWidget> focusBefore;  // where the focus was when it was shown

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ActivationChange || !mainWindow_->isActiveWindow()) return false;
    // Decided once the news that comes with the activation has arrived: a window manager that
    // minimises the window holding the user may hand the keyboard to the main window just before
    // the main window goes down with it (KWin does), and Windows activates a window it restores
    // before Qt hears of the restore.
    server_time::AfterCatchingUp(mainWindow_, [this] { BringBackHolder(); });
    return false;
  }

 private:
  // Clicked, or activated by a task bar or Alt+Tab, while a window holds the user: that window
  // comes back if it was minimised, and the keyboard goes where it can be used. Going down with
  // that window (Pair) is no call to bring it straight back, alone.
  void BringBackHolder() {
    if (!mainWindow_->isActiveWindow() || (mainWindow_->windowState() & Qt::WindowMinimized))
      return;
    QWidget* holder = QApplication::activeModalWidget();
    if (holder == nullptr && !mainWindow_->isEnabled() && about && about->isVisible())
      holder = about;
    if (holder != nullptr && holder != mainWindow_) BringBack(holder);
  }

  static constexpr char kName[] = "tuopora_hold";

  explicit Waiting(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {
    setObjectName(kName);
    mainWindow->installEventFilter(this);
  }

  QWidget* mainWindow_;
};

// A dialog paired with the main window: whether the window manager has shown it since it was
// last hidden, and what its "OK" does. A window manager may mark a dialog minimised for a moment
// before it shows it (mutter 48 does): that is no minimise of the user's.
class Paired : public QObject {
 public:
  Paired(QWidget* dialog, QWidget* mainWindow, std::function<void()> ok)
      : QObject(dialog),
        mainWindow(mainWindow),
        ok(std::move(ok)),
        window_(dialog->windowHandle()) {
    setObjectName(kName);
    window_->installEventFilter(this);
  }

  // The one of `dialog`, if it was paired.
  static Paired* Of(QWidget* dialog) {
    return static_cast<Paired*>(dialog->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
  }

  QPointer<QWidget> mainWindow;
  const std::function<void()> ok;
  bool shown = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_->isExposed()) shown = true;
    if (event->type() == QEvent::Hide) shown = false;
    return false;
  }

 private:
  static constexpr char kName[] = "tuopora_paired";
  QWindow* window_;
};

// How long a Wayland compositor may take to grant an activation the program asked for.
constexpr int kActivationGrantMs = 1000;

// On Wayland a compositor may refuse to activate a dialog (mutter grants it only for the click
// that asked for it, and Qt 6.4 is not told when mutter's Super+H minimises the dialog): if the
// main window still has the keyboard, the dialog ends as its "OK" does, rather than leave the
// main window greyed with the keyboard and nothing to click.
void EndUnlessActivated(QWidget* dialog) {
  QTimer::singleShot(kActivationGrantMs, dialog, [dialog] {
    Paired* paired = Paired::Of(dialog);
    if (paired == nullptr || !paired->mainWindow || !dialog->isVisible() ||
        dialog->isActiveWindow() || !paired->mainWindow->isActiveWindow())
      return;
    paired->ok();
  });
}

}  // namespace

void Begin(QWidget* mainWindow, QWidget* about) {
  Waiting* waiting = Waiting::Of(mainWindow);
  waiting->about = about;
  waiting->focusBefore = mainWindow->focusWidget();
  mainWindow->setEnabled(false);
  about->showNormal();
  about->raise();
  about->activateWindow();
}

void End(QWidget* mainWindow) {
  mainWindow->setEnabled(true);
  // Never the whole program gone from the screen once the About window has gone.
  if (mainWindow->windowState() & Qt::WindowMinimized)
    mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
  Waiting* waiting = Waiting::Of(mainWindow);
  if (!waiting->focusBefore) return;
  waiting->focusBefore->setFocus(Qt::OtherFocusReason);
  waiting->focusBefore = nullptr;
  mainWindow->activateWindow();
}

void Pair(QWidget* dialog, QWidget* mainWindow, std::function<void()> ok) {
  Waiting::Of(mainWindow);
  workspace::Follow(dialog, mainWindow);
  modal_focus::KeepOnModalDialog();
  dialog->winId();
  const bool wayland = platform::OnWayland();
  auto* paired = new Paired(dialog, mainWindow, std::move(ok));
  QObject::connect(dialog->windowHandle(), &QWindow::windowStateChanged, dialog,
                   [dialog, mainWindow, wayland, paired](Qt::WindowState state) {
                     if (state != Qt::WindowMinimized || !dialog->isVisible() || !paired->shown)
                       return;
                     if (wayland) {
                       paired->ok();
                     } else if (!(mainWindow->windowState() & Qt::WindowMinimized)) {
                       mainWindow->showMinimized();
                     }
                   });
  // Given the keyboard while minimised, as Windows does when a task bar restores the main window
  // whose input this dialog holds: it comes back, rather than take keys unseen.
  QObject::connect(dialog->windowHandle(), &QWindow::activeChanged, dialog, [dialog, mainWindow] {
    if (dialog->isActiveWindow() && (dialog->windowState() & Qt::WindowMinimized) &&
        !(mainWindow->windowState() & Qt::WindowMinimized))
      dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
  });
}

void BringBack(QWidget* dialog) {
  const bool wasMinimised = dialog->windowState() & Qt::WindowMinimized;
  // Once the click or activation that called for it has been handled: the activation that comes
  // last wins, and a Wayland compositor may be asked to activate the window clicked meanwhile.
  server_time::AfterCatchingUp(dialog, [dialog, wasMinimised] {
    if (!dialog->isVisible()) return;
    const bool minimised = dialog->windowState() & Qt::WindowMinimized;
    // A window manager that minimises the dialog hands the keyboard to the main window first:
    // the main window follows the dialog down (Pair), and is not to bring it straight back.
    if (minimised && !wasMinimised) return;
    if (minimised) dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->raise();
    dialog->activateWindow();
    if (platform::OnWayland()) EndUnlessActivated(dialog);
  });
}

}  // namespace hold
