// The About window, Tiedot ("information", titled "Tietoja", "About"): names the program and
// its author, and hands control back on "OK". Its controls keep their numbered names by kind.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class Tiedot : public QWidget {
  Q_OBJECT

 public:
  // The main window is not this window's Qt parent: it is disabled while this window is shown,
  // and a disabled parent would disable its child windows too.
  explicit Tiedot(QWidget* mainWindow);

  // "OK": enables the main window again and hides this one, to be shown again later.
  void Command1_Click();

 protected:
  // The close control does what "OK" does, so the main window is never left disabled.
  void closeEvent(QCloseEvent* event) override;
  // Escape does what "OK" does, as in any small window with one button.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* mainWindow_;
  // Top to bottom:
  QLabel* Label1;         // "Tuopora 1.3", in the title font
  QLabel* Label2;         // "Tuopora-tiimi", the authors
  QLabel* Image1;         // the bottle icon, to its right
  QLabel* Label5;         // the authors' address
  QLabel* Label3;         // the copyright line
  QLabel* Label4;         // "Freeware"
  QPushButton* Command1;  // "OK"
};
