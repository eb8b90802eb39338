// The floor for start-up: the least a Qt 6 Widgets program does to show a window of the main
// window's size with a caption. Built twice: as minimal_window, and with WITH_TEXT as
// minimal_text_window, which also shows one line of text and so pays for the font system. Built
// with PROFILE as well, as minimal_text_profile, it times its steps as startup_profile does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#ifdef PROFILE
#include "bench/profile_steps.h"
#else
namespace profile_steps {
inline void StartClock(char*[]) {}
inline void Step(const char*) {}
}  // namespace profile_steps
#endif

int main(int argc, char* argv[]) {
  profile_steps::StartClock(argv);
  profile_steps::Step("main");
  QApplication app(argc, argv);
  profile_steps::Step("QApplication");
  QWidget window;
  window.setWindowTitle("Tuopora 1.3");
  window.setFixedSize(441, 289);
#ifdef WITH_TEXT
  auto* label = new QLabel("Tulokset", &window);
  label->move(16, 8);
#endif
  profile_steps::Step("window made");
#ifdef PROFILE
  new profile_steps::EndAtFirstPaint(&window);
#endif
  window.show();
  profile_steps::Step("shown");
  return QApplication::exec();
}
