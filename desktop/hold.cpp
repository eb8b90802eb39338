#include "desktop/hold.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "desktop/platform.h"
#include "desktop/server_time.h"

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
    // Going down with the window that holds the user (Pair): a window manager that minimises that
    // window may hand the keyboard to the main window (KWin does), which is no call to bring the
    // window straight back, alone.
    if (mainWindow_->windowState() & Qt::WindowMinimized) return false;
    // Clicked, or activated by a task bar or Alt+Tab, while a window holds the user: that window
    // comes back if it was minimised, and the keyboard goes where it can be used.
    QWidget* holder = QApplication::activeModalWidget();
    if (holder == nullptr && !mainWindow_->isEnabled() && about && about->isVisible())
      holder = about;
    if (holder != nullptr && holder != mainWindow_) BringBack(holder);
    return false;
  }

 private:
  static constexpr char kName[] = "tuopora_hold";

  explicit Waiting(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {
    setObjectName(kName);
    mainWindow->installEventFilter(this);
  }

  QWidget* mainWindow_;
};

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
  dialog->winId();
  const bool wayland = platform::OnWayland();
  QObject::connect(dialog->windowHandle(), &QWindow::windowStateChanged, dialog,
                   [dialog, mainWindow, wayland, ok = std::move(ok)](Qt::WindowState state) {
                     if (state != Qt::WindowMinimized || !dialog->isVisible()) return;
                     if (wayland) {
                       ok();
                     } else if (!(mainWindow->windowState() & Qt::WindowMinimized)) {
                       mainWindow->showMinimized();
                     }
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
  });
}

}  // namespace hold
