#include "wayland_fixed_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace wayland_fixed_size {

namespace {

constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;

class Keeper : public QObject {
 public:
  explicit Keeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && !watching_) Watch();
    if (event->type() == QEvent::WindowStateChange && (window_->windowState() & kLarger)) {
      // The compositor has made it larger: ask for the normal state back.
      QTimer::singleShot(0, window_, [this] { window_->setWindowState(Qt::WindowNoState); });
    }
    if (event->type() == QEvent::Resize && fixed_.isValid() && window_->size() == fixed_ &&
        !(window_->windowState() & kLarger)) {
      // Back at its size in the normal state, as the compositor configured it.
      window_->setFixedSize(fixed_);
      fixed_ = QSize();
    }
    return false;
  }

 private:
  // The title bar asks the compositor to maximise through the window's state, which is seen
  // here at once, before the compositor answers with the size it demands.
  void Watch() {
    watching_ = true;
    connect(window_->windowHandle(), &QWindow::windowStateChanged, this,
            [this](Qt::WindowState state) {
              if (!(state & kLarger) || fixed_.isValid()) return;
              fixed_ = window_->size();
              window_->setMinimumSize(0, 0);
              window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            });
  }

  QWidget* window_;
  QSize fixed_;  // the size to return to, while the window is larger
  bool watching_ = false;
};

}  // namespace

void Keep(QWidget* window) {
  if (QGuiApplication::platformName() == QLatin1String("wayland")) new Keeper(window);
}

}  // namespace wayland_fixed_size
