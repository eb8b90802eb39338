// A fixed-size window kept by fixed_size::Keep as a native Wayland client under Qt before 6.8,
// put through the two turns after which the program must tell the compositor the window's whole
// size again: Qt giving the native window its own limits again while it shows (as it does when
// the screen's scale changes), which no user brings about on demand, and the window hidden and
// shown at the same size, which makes a new toplevel. fixed_size_test.py reads the requests
// (WAYLAND_DEBUG=client) and this program's lines on standard output: "shown" for each toplevel,
// then "done".
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "desktop/fixed_size.h"

namespace {

constexpr int kTurnMs = 1000;  // time for a frame to be committed after each turn

void Say(const char* line) {
  std::puts(line);
  std::fflush(stdout);
}

// Paints the window once the native window has had the update asked for, so that a commit
// carries whatever was asked of the compositor on that update.
class PaintAfterUpdate : public QObject {
 public:
  explicit PaintAfterUpdate(QWidget* window) : QObject(window), window_(window) {
    window->windowHandle()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest) window_->update();
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("fixed_size_probe");
  window.setFixedSize(240, 120);
  fixed_size::Keep(&window);
  window.show();
  Say("shown");

  QTimer::singleShot(kTurnMs, &window, [&window] {
    // Qt's own limits, the window's inside, given again while it shows (Qt commits them at once),
    // then an update.
    new PaintAfterUpdate(&window);
    window.windowHandle()->setMinimumSize(window.size());
    window.windowHandle()->setMaximumSize(window.size());
    window.windowHandle()->requestUpdate();
  });
  QTimer::singleShot(2 * kTurnMs, &window, &QWidget::hide);
  QTimer::singleShot(3 * kTurnMs, &window, [&window] {
    window.show();
    Say("shown");
  });
  QTimer::singleShot(4 * kTurnMs, &app, [] {
    Say("done");
    QApplication::quit();
  });
  return QApplication::exec();
}
