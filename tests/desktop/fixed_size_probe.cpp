// A fixed-size window kept by fixed_size::Keep as a native Wayland client under Qt before 6.8,
// put through the two turns after which the program must tell the compositor the window's whole
// size again: Qt giving the native window its own limits again while it shows (as it does when
// the window's own sizes change), which no user brings about on demand, and the window hidden and
// shown at the same size, which makes a new toplevel. fixed_size_test.py reads the requests
// (WAYLAND_DEBUG=client) and this program's lines on standard output: "shown" for each toplevel,
// then "done". Each turn waits for the paint before it, whose commit carries what was told.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <utility>

#include "desktop/fixed_size.h"

namespace {

constexpr int kAfterPaintMs = 300;

void Say(const char* line) {
  std::puts(line);
  std::fflush(stdout);
}

class Turns : public QObject {
 public:
  explicit Turns(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    AfterPaint([this] { GiveLimitsAgain(); });
    window->show();
    Say("shown");
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest) window_->update();  // the native window's
    if (event->type() == QEvent::Paint && next_) {
      QTimer::singleShot(kAfterPaintMs, this, std::exchange(next_, nullptr));
    }
    return false;
  }

 private:
  void AfterPaint(std::function<void()> next) { next_ = std::move(next); }

  // Qt's own limits, the window's inside, given again while it shows (Qt commits them at once),
  // then an update, and a paint once the native window has had it.
  void GiveLimitsAgain() {
    QWindow* native = window_->windowHandle();
    native->installEventFilter(this);
    native->setMinimumSize(window_->size());
    native->setMaximumSize(window_->size());
    AfterPaint([this] { HideAndShow(); });
    native->requestUpdate();
  }

  void HideAndShow() {
    window_->hide();
    AfterPaint([] {
      Say("done");
      QApplication::quit();
    });
    window_->show();
    Say("shown");
  }

  QWidget* window_;
  std::function<void()> next_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("fixed_size_probe");
  window.setFixedSize(240, 120);
  fixed_size::Keep(&window);
  new Turns(&window);
  return QApplication::exec();
}
