#include "pairing.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace pairing {

namespace {

// Brings `dialog` back when the user presses a mouse button on the main window while the dialog
// is shown but not active. The press, unlike the activation that follows it, is an X event with
// the click's time, and a window manager that prevents focus stealing weighs an activation
// request by the time it carries: asked for before the client had the click (mutter on XWayland
// announces the new focus before the press arrives), the request would be older than the click
// and refused, with the keyboard left on the disabled main window.
class PressWatcher : public QObject {
 public:
  PressWatcher(QWidget* dialog, QWindow* mainWindow) : QObject(dialog), dialog_(dialog) {
    mainWindow->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && dialog_->isVisible() &&
        !dialog_->isActiveWindow())
      BringBack(dialog_);
    return false;
  }

 private:
  QWidget* dialog_;
};

}  // namespace

void Pair(QWidget* dialog, QWidget* mainWindow, std::function<void()> ok) {
  dialog->winId();
  mainWindow->winId();
  new PressWatcher(dialog, mainWindow->windowHandle());
  const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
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
  if (dialog->windowState() & Qt::WindowMinimized)
    dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
  const auto activate = [dialog] {
    dialog->raise();
    dialog->activateWindow();
  };
  // Once the click or activation that called for it has been handled: the activation that comes
  // last wins, and a Wayland compositor may be asked to activate the window clicked meanwhile.
  QTimer::singleShot(0, dialog, activate);
  // A window manager that prevents focus stealing (xfwm4, mutter) refuses a request older than
  // the user's last action, and the request carries the latest time the program has heard of,
  // which may not yet include the activation of the main window by a task bar. Asked again, the
  // request carries the newer time.
  QTimer::singleShot(250, dialog, [dialog, activate] {
    if (dialog->isVisible() && !dialog->isActiveWindow() && QGuiApplication::focusWindow())
      activate();
  });
}

}  // namespace pairing
