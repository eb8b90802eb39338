// Where the program's own time goes before its first frame: the steps of gui/main.cpp, taken in
// the same order, each timed, and the first paint of the main window. Prints one line per step
// in milliseconds since the process started (as the kernel counts it), then exits.
//   startup_profile      (inside an X session; bench/startup_profile runs it and takes medians)
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>

#include "desktop/desktop_entry.h"
#include "desktop/display.h"
#include "desktop/font_families.h"
#include "desktop/frame_centring.h"
#include "gui/look.h"
#include "gui/muunin.h"
#include "gui/screen_reader.h"

namespace {

// Milliseconds since the process started: the start time from /proc, against the boot clock.
double SinceStart() {
  std::ifstream stat("/proc/self/stat");
  std::string field;
  for (int i = 0; i < 22 && stat >> field;) ++i;
  const double started = std::stod(field) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 -
         started;
}

void Step(const char* what) {
  std::printf("%-28s %8.1f\n", what, SinceStart());
}

// The main window's first paint ends the run.
class FirstPaint : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      QTimer::singleShot(0, [] {
        Step("first frame painted");
        QApplication::exit(0);
      });
    }
    return false;
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  Step("main");
  if (!display::Choose()) return 1;
  font_families::StartReading();
  QApplication app(argc, argv);
  Step("QApplication");
  QGuiApplication::setDesktopFileName(TUOPORA_APP_ID);
  desktop_entry::Announce();
  look::UseFormStyle();
  Step("form style");
  QApplication::setWindowIcon(look::BottleIcon());
  Step("window icon");
  screen_reader::Install();
  Step("screen reader");
  Muunin window;
  Step("main window made");
  FirstPaint firstPaint;
  window.installEventFilter(&firstPaint);
  frame_centring::Centre(&window);
  window.show();
  Step("shown");
  return QApplication::exec();
}
