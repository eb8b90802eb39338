#include "fixed_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace fixed_size {

namespace {

constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;

class Keeper : public QObject {
 public:
  explicit Keeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        if (!watching_ && QGuiApplication::platformName() == QLatin1String("wayland")) Watch();
        break;
      case QEvent::WindowStateChange:
        if (window_->windowState() & kLarger) {
          QTimer::singleShot(0, window_, [this] { window_->setWindowState(Qt::WindowNoState); });
        }
        break;
      case QEvent::Resize:
        if (window_->windowState() & kLarger) break;
        if (givenIn_) {
          if (window_->size() == fixed_) {  // restored as the compositor configured it
            window_->setFixedSize(fixed_);
            givenIn_ = false;
          }
        } else if (Fixed().isValid() && window_->size() != Fixed()) {
          QTimer::singleShot(0, window_, [this] {
            if (!givenIn_ && Fixed().isValid()) window_->resize(Fixed());
          });
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // The size the window is fixed at, or none while it may be resized.
  QSize Fixed() const {
    const QSize minimum = window_->minimumSize();
    return minimum == window_->maximumSize() ? minimum : QSize();
  }

  // The title bar asks the compositor to maximise through the window's state, which is seen
  // here at once, before the compositor answers with the size it demands.
  void Watch() {
    watching_ = true;
    connect(window_->windowHandle(), &QWindow::windowStateChanged, this,
            [this](Qt::WindowState state) {
              if (!(state & kLarger) || givenIn_ || !Fixed().isValid()) return;
              fixed_ = Fixed();
              givenIn_ = true;
              window_->setMinimumSize(0, 0);
              window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            });
  }

  QWidget* window_;
  bool watching_ = false;
  bool givenIn_ = false;  // on Wayland, free to take the compositor's size until restored
  QSize fixed_;           // meanwhile, the size to return to
};

}  // namespace

void Keep(QWidget* window) {
  new Keeper(window);
}

}  // namespace fixed_size
