// Where the program's own time goes before its first frame: the steps of gui/main.cpp, taken in
// the same order, each timed from the program's start, and the first paint of the main window.
//   startup_profile      (inside an X session; bench/startup_profile runs it and takes medians)
#include <QApplication>

#include "bench/profile_steps.h"
#include "desktop/desktop_entry.h"
#include "desktop/display.h"
#include "desktop/font_families.h"
#include "desktop/frame_centring.h"
#include "gui/look.h"
#include "gui/muunin.h"
#include "gui/screen_reader.h"

using profile_steps::Step;

int main(int argc, char* argv[]) {
  profile_steps::StartClock(argv);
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
  new profile_steps::EndAtFirstPaint(&window);
  frame_centring::Centre(&window);
  window.show();
  Step("shown");
  return QApplication::exec();
}
