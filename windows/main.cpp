#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "desktop_entry.h"
#include "look.h"
#include "muunin.h"
#include "screen_reader.h"

namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Under a Wayland session the windows go to its X server (XWayland) where there is one: there
// the window manager honours their fixed size and the About window's place beside the main
// window, which a Wayland compositor decides for itself. Without one they are Wayland windows.
// A platform the user names always wins.
void ChoosePlatform() {
  if (IsSet("QT_QPA_PLATFORM")) return;
  if (IsSet("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  } else if (IsSet("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "wayland");
  }
}

// The display the chosen platform opens, for the one line that says it cannot.
QByteArray DisplayName() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.startsWith("wayland")) return "WAYLAND_DISPLAY=" + qgetenv("WAYLAND_DISPLAY");
  if (platform.startsWith("xcb")) return "DISPLAY=" + qgetenv("DISPLAY");
  return "QT_QPA_PLATFORM=" + platform;
}

// A display that cannot be opened makes Qt print a page of plugin messages and abort. While the
// application starts, its messages are held back: a failure is one line and exit 1, and after a
// good start they are printed as usual.
std::vector<std::pair<QtMsgType, QString>> heldMessages;
void StartingHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "tuopora: cannot open the display (%s)\n", DisplayName().constData());
    std::_Exit(1);
  }
  heldMessages.emplace_back(type, message);
}

// The window manager frames a window only once it is shown, so its outer size is not known
// before: the window is centred by its inside at first and by its outer frame once framed.
class FrameCentring : public QObject {
 public:
  static void Centre(QWidget* window) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(window->screen()->availableGeometry().center());
    window->move(frame.topLeft());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Move && window->frameGeometry().size() != window->size()) {
      window->removeEventFilter(this);
      Centre(window);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM")) {
    std::fputs("tuopora: no display to show the window on (DISPLAY is not set)\n", stderr);
    return 1;
  }
  ChoosePlatform();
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
  FrameCentring centring;
  FrameCentring::Centre(&window);
  window.installEventFilter(&centring);
  window.show();
  return QApplication::exec();
}
