// Building a window the way the form describes it: fixed-size windows and controls placed by
// twips, each carrying its form name (which tests and screen readers find it by) and its own font.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include "gui/look.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace form {

// A top-level window with a title and a close control, no minimise or maximise, not resizable.
// A dialog is one that the window manager keeps above its transient parent.
void SetUpWindow(QWidget* window, const char* name, const QString& title, int widthTwips,
                 int heightTwips, Qt::WindowType type = Qt::Window);

// A frame's bold caption font must not pass down to what the frame holds, so every control
// gets its font set.
template <typename Control>
Control* Placed(Control* control, const char* name, const QRect& box, const QFont& font) {
  control->setObjectName(name);
  control->setGeometry(box);
  control->setFont(font);
  return control;
}

template <typename Control>
Control* Place(QWidget* container, const char* name, const QRect& box,
               const QFont& font = look::OrdinaryFont()) {
  return Placed(new Control(container), name, box, font);
}

template <typename Button>
Button* MakeButton(QWidget* container, const char* name, const QString& caption, const QRect& box,
                   const QFont& font = look::OrdinaryFont()) {
  auto* button = Place<Button>(container, name, box, font);
  button->setText(caption);
  return button;
}

QGroupBox* MakeFrame(QWidget* window, const char* name, const QString& caption, const QRect& box);

enum class Fit { Box, Text };  // a label "sized to its text" grows from its top left corner

QLabel* MakeLabel(QWidget* container, const char* name, const QString& text, const QRect& box,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, Fit fit = Fit::Box);

// A single-line text box with its text centred.
QLineEdit* MakeTextBox(QWidget* container, const char* name, const QRect& box,
                       const QString& text = QString());

}  // namespace form
