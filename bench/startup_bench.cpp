// Start-up time and peak memory of a program's first window on a real X server, against a floor.
//   startup_bench [--no-warm-up] RUNS PROGRAM FLOOR_PROGRAM
// inside an X session, as bench/startup does.
// For each run: the time from starting the program to the first drawing into its top-level
// window (X DAMAGE), then the peak resident memory once it is ended. The two programs take
// turns, so a busy moment of the machine weighs on both alike. Prints medians and ratios.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

struct Sample {
  double milliseconds;
  long peakKilobytes;
};

// Some windows a program creates cannot be watched (input-only ones) or are gone before the
// watch is set up: those requests fail, harmlessly.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

bool WaitForEvent(Display* display, int timeoutMs) {
  if (XPending(display) > 0) return true;
  const int fd = ConnectionNumber(display);
  fd_set fds;
  FD_ZERO(&fds);
  FD_SET(fd, &fds);
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  return select(fd + 1, &fds, nullptr, nullptr, &timeout) > 0;
}

Sample Measure(Display* display, int damageEventBase, const char* program) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    std::perror(program);
    _exit(127);
  }

  std::set<Window> mapped;
  std::vector<Damage> damages;
  double milliseconds = -1;
  while (milliseconds < 0) {
    if (!WaitForEvent(display, 20000)) {
      std::fprintf(stderr, "startup_bench: %s drew no window in 20 s\n", program);
      std::exit(1);
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      // Watched from its creation on, so that no drawing can come before the watch.
      damages.push_back(XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty));
    } else if (event.type == MapNotify) {
      mapped.insert(event.xmap.window);
    } else if (event.type == damageEventBase + XDamageNotify) {
      const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
      if (mapped.count(damage->drawable) > 0) {
        milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
      }
    }
  }
  for (Damage damage : damages) XDamageDestroy(display, damage);
  XSelectInput(display, root, NoEventMask);
  XSync(display, True);

  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {milliseconds, usage.ru_maxrss};
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Without the warm-up runs, the first run is each program's first in the session.
  const bool warmUp = !(argc > 1 && std::string(argv[1]) == "--no-warm-up");
  if (!warmUp) {
    --argc;
    ++argv;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: startup_bench [--no-warm-up] RUNS PROGRAM FLOOR_PROGRAM\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  int damageEventBase = 0, damageErrorBase = 0;
  if (display == nullptr || !XDamageQueryExtension(display, &damageEventBase, &damageErrorBase)) {
    std::fprintf(stderr, "startup_bench: needs an X server with the DAMAGE extension\n");
    return 1;
  }

  XSetErrorHandler(IgnoreError);
  std::vector<double> times[2];
  std::vector<long> memory[2];
  const char* programs[2] = {argv[2], argv[3]};
  if (warmUp) {
    Measure(display, damageEventBase, programs[0]);  // warm the file cache for both
    Measure(display, damageEventBase, programs[1]);
  }
  for (int run = 0; run < runs; ++run) {
    for (int p = 0; p < 2; ++p) {
      const Sample sample = Measure(display, damageEventBase, programs[p]);
      times[p].push_back(sample.milliseconds);
      memory[p].push_back(sample.peakKilobytes);
    }
  }
  const double time[2] = {Median(times[0]), Median(times[1])};
  const long peak[2] = {Median(memory[0]), Median(memory[1])};
  std::printf("%d runs each, medians\n", runs);
  std::printf("%-10s %10s %14s\n", "", "first frame", "peak memory");
  std::printf("%-10s %8.1f ms %11ld KiB\n", "program", time[0], peak[0]);
  std::printf("%-10s %8.1f ms %11ld KiB\n", "floor", time[1], peak[1]);
  std::printf("%-10s %9.2fx %13.2fx\n", "ratio", time[0] / time[1],
              static_cast<double>(peak[0]) / static_cast<double>(peak[1]));
  XCloseDisplay(display);
  return 0;
}
