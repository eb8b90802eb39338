#include "pairing.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "x11_time.h"

namespace pairing {

void Pair(QWidget* dialog, QWidget* mainWindow, std::function<void()> ok) {
  dialog->winId();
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
  const bool wasMinimised = dialog->windowState() & Qt::WindowMinimized;
  // Once the click or activation that called for it has been handled: the activation that comes
  // last wins, and a Wayland compositor may be asked to activate the window clicked meanwhile.
  x11_time::AfterCatchingUp(dialog, [dialog, wasMinimised] {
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

}  // namespace pairing
