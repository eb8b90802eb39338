#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "desktop/desktop_entry.h"
#include "desktop/display.h"
#include "desktop/font_families.h"
#include "desktop/frame_centring.h"
#include "gui/look.h"
#include "gui/muunin.h"
#include "gui/screen_reader.h"

namespace {

// A display that cannot be opened makes Qt print a page of plugin messages and abort. While the
// application starts, its messages are held back: a failure is one line and exit 1, and after a
// good start they are printed as usual.
std::vector<std::pair<QtMsgType, QString>> heldMessages;
void StartingHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "tuopora: cannot open the display (%s)\n", display::Name().constData());
    std::_Exit(1);
  }
  heldMessages.emplace_back(type, message);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!display::Choose()) return 1;
  font_families::StartReading();
  const QtMessageHandler defaultHandler = qInstallMessageHandler(StartingHandler);
  QApplication app(argc, argv);
  qInstallMessageHandler(defaultHandler);
  for (const auto& [type, message] : heldMessages) defaultHandler(type, {}, message);

  QApplication::setApplicationName("Tuopora");
  QApplication::setApplicationVersion("1.3");
  // Lets the desktop match the windows to the installed entry and icon.
  QGuiApplication::setDesktopFileName(TUOPORA_APP_ID);
  desktop_entry::Announce();
  look::UseFormStyle();
  QApplication::setWindowIcon(look::BottleIcon());
  screen_reader::Install();

  Muunin window;
  frame_centring::Centre(&window);
  window.show();
  return QApplication::exec();
}
