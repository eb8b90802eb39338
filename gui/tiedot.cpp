#include "gui/tiedot.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "desktop/hold.h"
#include "gui/form.h"
#include "gui/look.h"

using form::MakeLabel;
using look::Twips;

Tiedot::Tiedot(QWidget* mainWindow) : mainWindow_(mainWindow) {
  // A dialog; the main window disables itself while this one is shown (hold::Begin).
  form::SetUpWindow(this, "Tiedot", "Tietoja", 2295, 2400, Qt::Dialog);

  Label1 = MakeLabel(this, "Label1", "Tuopora 1.3", Twips(120, 120, 2055, 255), Qt::AlignCenter);
  Label1->setFont(look::AboutTitleFont());
  Label2 = MakeLabel(this, "Label2", "Tuopora-tiimi", Twips(120, 600, 1095, 255), Qt::AlignCenter);
  Image1 = form::Place<QLabel>(this, "Image1", Twips(1680, 600, 480, 480));
  Image1->setPixmap(look::BottleIcon().pixmap(32, 32));
  Label5 = MakeLabel(this, "Label5", "apu@example.org", Twips(120, 960, 1215, 255));
  Label3 = MakeLabel(this, "Label3", "\u00a9 2026 Tuopora", Twips(120, 1320, 1695, 255));
  Label4 = MakeLabel(this, "Label4", "Freeware", Twips(120, 1680, 735, 255), Qt::AlignCenter);

  Command1 = form::MakeButton<QPushButton>(this, "Command1", "OK", Twips(120, 2040, 2055, 255),
                                           look::ButtonFont());
  Command1->setAutoDefault(true);  // Enter presses it when it has the focus
  connect(Command1, &QPushButton::clicked, this, &Tiedot::Command1_Click);

  // Kept above the main window by the window manager.
  winId();
  windowHandle()->setTransientParent(mainWindow->windowHandle());
  hold::Pair(this, mainWindow, [this] { Command1_Click(); });

  // Only the button takes the focus.
  for (QLabel* label : {Label1, Label2, Image1, Label5, Label3, Label4})
    label->setFocusPolicy(Qt::NoFocus);
  Command1->setFocus();
}

void Tiedot::Command1_Click() {
  hold::End(mainWindow_);  // enables the main window
  hide();
}

void Tiedot::closeEvent(QCloseEvent* event) {
  hold::End(mainWindow_);
  event->accept();
}

void Tiedot::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    Command1_Click();
    return;
  }
  QWidget::keyPressEvent(event);
}
