#include "gui/form.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "desktop/fixed_size.h"

namespace form {

void SetUpWindow(QWidget* window, const char* name, const QString& title, int widthTwips,
                 int heightTwips, Qt::WindowType type) {
  window->setObjectName(name);
  window->setWindowTitle(title);
  window->setWindowIcon(look::BottleIcon());
  // With CustomizeWindowHint the title bar gets only the parts named here, so minimise and
  // maximise stay off.
  window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
  // Twips become logical pixels here: 6615 by 4335 gives 441 by 289.
  window->setFixedSize(look::Pixels(widthTwips), look::Pixels(heightTwips));
  window->setFont(look::OrdinaryFont());
  fixed_size::Keep(window);
}

QGroupBox* MakeFrame(QWidget* window, const char* name, const QString& caption, const QRect& box) {
  auto* frame = Place<QGroupBox>(window, name, box, look::FrameCaptionFont());
  frame->setTitle(caption);
  return frame;
}

QLabel* MakeLabel(QWidget* container, const char* name, const QString& text, const QRect& box,
                  Qt::Alignment alignment, Fit fit) {
  auto* label = Place<QLabel>(container, name, box);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setAlignment(alignment);
  // Comes after the text and font are set, since both decide the size; it replaces the width and
  // height of the box.
  if (fit == Fit::Text) label->adjustSize();
  return label;
}

QLineEdit* MakeTextBox(QWidget* container, const char* name, const QRect& box,
                       const QString& text) {
  // A text box lays out its empty text in the application's font as it is made, before it takes
  // its own. Made while the application's font is the form's, it loads no font the form does not
  // use before the first frame: the desktop's took 7 ms, looked up among its fallbacks.
  const QFont desktops = QGuiApplication::font();
  QGuiApplication::setFont(look::OrdinaryFont());
  auto* made = new QLineEdit(container);
  QGuiApplication::setFont(desktops);
  auto* textBox = Placed(made, name, box, look::OrdinaryFont());
  textBox->setAlignment(Qt::AlignCenter);
  textBox->setText(text);
  return textBox;
}

}  // namespace form
