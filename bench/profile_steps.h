// A start-up's steps, each timed from the moment the program was started. The kernel keeps that
// moment only in ticks of 10 ms, so the program reads the clock and starts itself again with the
// reading in its environment: the steps then count the loading and relocating of its libraries,
// to the microsecond. Prints one line per step in milliseconds.
#pragma once

#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace profile_steps {

inline double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr char kStarted[] = "PROFILE_STEPS_STARTED";

// First thing in main: starts the program again, unless this is that start.
inline void StartClock(char* argv[]) {
  if (std::getenv(kStarted) != nullptr) return;
  setenv(kStarted, std::to_string(Now()).c_str(), 1);
  execv("/proc/self/exe", argv);
  std::perror("execv");
  std::exit(1);
}

inline void Step(const char* what) {
  std::printf("%-28s %8.2f\n", what, Now() - std::stod(std::getenv(kStarted)));
}

// The window's first paint ends the run, once it is flushed to the screen.
class EndAtFirstPaint : public QObject {
 public:
  explicit EndAtFirstPaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }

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

}  // namespace profile_steps
