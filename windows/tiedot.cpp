/*
 * Builds a small window of fixed size that shows the program's name, icon and terms above an OK
 * button. The constructor lays everything out once, and the main window is kept only as a pointer
 * to be enabled again on leaving. OK and the title bar's close button take separate paths, and
 * each must do that enabling itself.
 */
#include "tiedot.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "look.h"

using look::Twips;

namespace {

QLabel* MakeLabel(QWidget* window, const char* name, const QString& text, const QRect& box,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(text, window);
  label->setObjectName(name);
  label->setGeometry(box);
  label->setFont(look::OrdinaryFont());
  label->setAlignment(alignment);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

Tiedot::Tiedot(QWidget* mainWindow) : mainWindow_(mainWindow) {
  setObjectName("Tiedot");
  setWindowTitle("Tietoja");
  setWindowIcon(look::BottleIcon());
  // CustomizeWindowHint drops the default title bar buttons, so only the title and close button
  // are asked for.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The width leaves equal margins beside the title and button: 120 + 2055 + 120 = 2295.
  setFixedSize(look::Pixels(2295), look::Pixels(2400));
  setFont(look::OrdinaryFont());

  Label1 = MakeLabel(this, "Label1", "Tuopora 1.3", Twips(120, 120, 2055, 255), Qt::AlignCenter);
  Label1->setFont(look::AboutTitleFont());
  Label2 = MakeLabel(this, "Label2", "Tuopora-tiimi", Twips(120, 600, 1095, 255), Qt::AlignCenter);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(Twips(1680, 600, 480, 480));
  Image1->setPixmap(look::BottleIcon().pixmap(32, 32));
  Label5 = MakeLabel(this, "Label5", "apu@example.org", Twips(120, 960, 1215, 255));
  Label3 = MakeLabel(this, "Label3", "\u00a9 2026 Tuopora", Twips(120, 1320, 1695, 255));
  Label4 = MakeLabel(this, "Label4", "Freeware", Twips(120, 1680, 735, 255), Qt::AlignCenter);

  Command1 = new QPushButton("OK", this);
  Command1->setObjectName("Command1");
  Command1->setGeometry(Twips(120, 2040, 2055, 255));
  Command1->setFont(look::ButtonFont());
  Command1->setAutoDefault(false);
  connect(Command1, &QPushButton::clicked, this, &Tiedot::Command1_Click);

  // Only the button takes the focus.
  for (QLabel* label : {Label1, Label2, Image1, Label5, Label3, Label4})
    label->setFocusPolicy(Qt::NoFocus);
  Command1->setFocus();
}

void Tiedot::Command1_Click() {
  // Enabled before hiding, so that the main window can take the activation; hide() sends no close
  // event, so closeEvent would not do it.
  mainWindow_->setEnabled(true);
  hide();
}

void Tiedot::closeEvent(QCloseEvent* event) {
  mainWindow_->setEnabled(true);
  event->accept();
}
