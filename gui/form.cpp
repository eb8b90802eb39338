/*
 * Sets up fixed-size windows and fills them with frames, labels and text boxes. Each control is
 * made through Place, then given what sets its kind apart; its container becomes its Qt parent and
 * deletes it, so callers need not.
 */
#include "gui/form.h"

#include <QGroupBox>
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
  auto* textBox = Place<QLineEdit>(container, name, box);
  textBox->setAlignment(Qt::AlignCenter);
  textBox->setText(text);
  return textBox;
}

}  // namespace form
