#include "pairing.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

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
  if (dialog->windowState() & Qt::WindowMinimized)
    dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
  // Once the click or activation that called for it has been handled: the activation that comes
  // last wins, and a Wayland compositor may be asked to activate the window clicked meanwhile.
  QTimer::singleShot(0, dialog, [dialog] {
    dialog->raise();
    dialog->activateWindow();
  });
}

}  // namespace pairing
