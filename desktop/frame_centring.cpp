/*
 * Places the window twice: at once with the geometry known so far, then from an event filter that
 * corrects the position a single time and removes itself.
 */
#include "desktop/frame_centring.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace frame_centring {

namespace {

void CentreFrame(QWidget* window) {
  QRect frame = window->frameGeometry();
  frame.moveCenter(window->screen()->availableGeometry().center());
  window->move(frame.topLeft());
}

// Centres the window again on the first move that shows it framed, then goes.
class Recentring : public QObject {
 public:
  explicit Recentring(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    // Equal sizes mean no frame yet, so the filter keeps waiting.
    if (event->type() == QEvent::Move && window->frameGeometry().size() != window->size()) {
      // Removed first, as the move in CentreFrame would send another Move event back here.
      window->removeEventFilter(this);
      CentreFrame(window);
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void Centre(QWidget* window) {
  CentreFrame(window);
  new Recentring(window);
}

}  // namespace frame_centring
