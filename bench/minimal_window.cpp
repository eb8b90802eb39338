// The floor for start-up: the least a Qt 6 Widgets program does to show a window of the main
// window's size with a caption. Built twice: as minimal_window, and with WITH_TEXT as
// minimal_text_window, which also shows one line of text and so pays for the font system.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Tuopora 1.3");
  window.setFixedSize(441, 289);
#ifdef WITH_TEXT
  auto* label = new QLabel("Tulokset", &window);
  label->move(16, 8);
#endif
  window.show();
  return QApplication::exec();
}
