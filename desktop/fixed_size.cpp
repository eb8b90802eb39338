#include "desktop/fixed_size.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace fixed_size {

namespace {

// Asks for the restore as soon as the window is maximised or made full screen, and for its own
// size back as soon as it is resized.
class Keeper : public QObject {
 public:
  explicit Keeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  static constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::WindowStateChange:
        if (window_->windowState() & kLarger)
          QTimer::singleShot(0, window_, [this] { window_->setWindowState(Qt::WindowNoState); });
        break;
      case QEvent::Resize:
        if (window_->windowState() & kLarger) break;
        // Qt 6.11 reports a maximised window's new size before its new state: a window
        // maximised meanwhile is left at the compositor's size until it is restored.
        if (Fixed(window_).isValid() && window_->size() != Fixed(window_)) {
          QTimer::singleShot(0, window_, [this] {
            if (Fixed(window_).isValid() && !(window_->windowState() & kLarger))
              window_->resize(Fixed(window_));
          });
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void Keep(QWidget* window) {
  new Keeper(window);
  KeepOnPlatform(window);
}

QSize Fixed(const QWidget* window) {
  const QSize minimum = window->minimumSize();
  return minimum == window->maximumSize() ? minimum : QSize();
}

}  // namespace fixed_size
