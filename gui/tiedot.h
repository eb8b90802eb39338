// The About window: names the program and its author, and hands control back on "OK".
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
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Image1;
  QLabel* Label5;
  QLabel* Label3;
  QLabel* Label4;
  QPushButton* Command1;
};
