// Driving the windows as a user does, for the tests: finding controls by their form names,
// clicking, typing, and reading and closing the message box "OK" opens.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace driver {

// How long a wait for a window to show or become active may take before the test fails, in ms.
// Each wait ends at the event, so this only has to outlast a busy machine under Wine.
constexpr int kWindowWait = 60'000;

template <typename Control>
inline Control* Find(const QWidget* window, const char* name) {
  auto* control = window->findChild<Control*>(name);
  if (control == nullptr) qFatal("no control %s", name);
  return control;
}

inline void Click(QWidget* control) {
  QTest::mouseClick(control, Qt::LeftButton);
}

inline void Type(QWidget* window, const char* box, const QString& text) {
  auto* edit = Find<QLineEdit>(window, box);
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Replaces a box's text with what the clipboard holds, as Ctrl+V does.
inline void Paste(QWidget* window, const char* box, const QString& text) {
  auto* edit = Find<QLineEdit>(window, box);
  QGuiApplication::clipboard()->setText(text);
  edit->selectAll();
  QTest::keySequence(edit, QKeySequence::Paste);
}

inline void SelectRow(QWidget* window, int row) {
  auto* list = Find<QListWidget>(window, "List1");
  list->scrollToItem(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(row)).center());
}

struct Shown {
  bool boxShown = false;
  QString text, title;
  int buttons = 0;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int width = 0;
  QFont font;
};

// Presses a button of the main window; reads and closes the message box it opens, if any.
inline Shown Press(QWidget* window, const char* button) {
  Shown shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    shown = {true,        box->text(),  box->windowTitle(), static_cast<int>(box->buttons().size()),
             box->icon(), box->width(), box->font()};
    box->button(QMessageBox::Ok)->click();
  });
  Click(Find<QPushButton>(window, button));
  QCoreApplication::processEvents();  // the check above runs even when no box opened
  return shown;
}

inline QStringList Results(const QWidget* window) {
  return {Find<QLabel>(window, "Pullot")->text(), Find<QLabel>(window, "Aika")->text(),
          Find<QLabel>(window, "Promillet")->text()};
}

// Row 1 of the catalogue for an 80 kg man after two hours: 13,2 bottles, 19,8 h, 2,37 per mille.
inline void TypeWorkedRun(QWidget* window) {
  Type(window, "Paino", "80");
  Type(window, "JAika", "2");
  Click(Find<QRadioButton>(window, "Mies"));
  Click(Find<QCheckBox>(window, "Valmis"));
  SelectRow(window, 1);
}

}  // namespace driver
