#include "gui/muunin.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <tuple>
#include <utility>

#include "calc/catalogue.h"
#include "desktop/fixed_size.h"
#include "desktop/hold.h"
#include "desktop/title_room.h"
#include "gui/form.h"
#include "gui/look.h"
#include "gui/result_notes.h"
#include "gui/screen_reader.h"
#include "gui/tiedot.h"

using form::Fit;
using form::MakeButton;
using form::MakeFrame;
using form::MakeLabel;
using form::MakeTextBox;
using form::Place;
using look::Twips;

namespace {

QString FromCore(const std::string& text) {
  return QString::fromStdString(text);
}

// Writes a result the calculation produced.
void ShowResult(QLabel* label, const std::optional<std::string>& text) {
  if (text) label->setText(FromCore(*text));
}

// A disabled box is also read-only, or a screen reader would present it as editable.
void SetUsable(QWidget* input, bool usable) {
  input->setEnabled(usable);
  if (auto* box = qobject_cast<QLineEdit*>(input)) box->setReadOnly(!usable);
}

int SelectedRow(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->row(selected.first());
}

}  // namespace

Muunin::Muunin(QWidget* parent) : QWidget(parent) {
  form::SetUpWindow(this, "Muunin", "Tuopora 1.3", 6615, 4335);

  const Qt::Alignment centred = Qt::AlignCenter;

  Frame1 = MakeFrame(this, "Frame1", "Tulokset", Twips(240, 120, 2535, 1575));
  Label4 =
      MakeLabel(Frame1, "Label4", "Pulloina III", Twips(240, 480, 765, 195), centred, Fit::Text);
  Pullot = MakeLabel(Frame1, "Pullot", "", Twips(1560, 480, 615, 255), centred);
  Label7 = MakeLabel(Frame1, "Label7", "Palaminen h", Twips(240, 840, 975, 255));
  Aika = MakeLabel(Frame1, "Aika", "", Twips(1560, 840, 615, 255), centred);
  Label8 = MakeLabel(Frame1, "Label8", "Promillet", Twips(240, 1200, 735, 255));
  Promillet = MakeLabel(Frame1, "Promillet", "", Twips(1560, 1200, 615, 255), centred);

  Frame4 = MakeFrame(this, "Frame4", "Tiedot", Twips(240, 1800, 2535, 1815));
  Label6 = MakeLabel(Frame4, "Label6", "Paino kg", Twips(240, 480, 735, 255), centred);
  Paino = MakeTextBox(Frame4, "Paino", Twips(1440, 480, 495, 285));
  Label9 = MakeLabel(Frame4, "Label9", "Juontiaika h", Twips(240, 840, 855, 255));
  JAika = MakeTextBox(Frame4, "JAika", Twips(1440, 840, 495, 285));
  Label5 = MakeLabel(Frame4, "Label5", "Sukupuoli", Twips(240, 1200, 735, 255));
  Mies = MakeButton<QRadioButton>(Frame4, "Mies", "Mies", Twips(1440, 1200, 735, 195));
  Nainen = MakeButton<QRadioButton>(Frame4, "Nainen", "Nainen", Twips(1440, 1440, 855, 195));

  Frame2 = MakeFrame(this, "Frame2", "Juomat", Twips(3000, 120, 3495, 3975));
  Valmis = MakeButton<QCheckBox>(Frame2, "Valmis", "Valmis", Twips(240, 480, 855, 195));
  List1 = Place<QListWidget>(Frame2, "List1", Twips(240, 840, 3015, 645));
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  List1->setUniformItemSizes(true);  // one row is measured, not all 23, before the first frame
  look::KeepOutlineOnTop(List1);
  SetUsable(List1, false);
  Label3 = MakeLabel(Frame2, "Label3", "Kappaleita", Twips(240, 1680, 735, 255), centred);
  Valmiskpl = MakeTextBox(Frame2, "Valmiskpl", Twips(1560, 1680, 495, 285), "1");
  SetUsable(Valmiskpl, false);
  Oma = MakeButton<QCheckBox>(Frame2, "Oma", "Oma", Twips(240, 2400, 735, 195));
  Label1 = MakeLabel(Frame2, "Label1", "Prosentti", Twips(240, 2760, 645, 195), centred, Fit::Text);
  Prosentti = MakeTextBox(Frame2, "Prosentti", Twips(1560, 2760, 495, 285));
  SetUsable(Prosentti, false);
  Label2 = MakeLabel(Frame2, "Label2", "Desit", Twips(240, 3120, 375, 195), centred, Fit::Text);
  Desit = MakeTextBox(Frame2, "Desit", Twips(1560, 3120, 495, 285));
  SetUsable(Desit, false);
  Label10 = MakeLabel(Frame2, "Label10", "Kappaleita", Twips(240, 3480, 855, 255));
  Omakpl = MakeTextBox(Frame2, "Omakpl", Twips(1560, 3480, 495, 285), "1");
  SetUsable(Omakpl, false);

  Command1 = MakeButton<QPushButton>(this, "Command1", "OK", Twips(240, 3720, 855, 375),
                                     look::ButtonFont());
  Command3 = MakeButton<QPushButton>(this, "Command3", "Tietoja", Twips(1080, 3720, 855, 375),
                                     look::ButtonFont());
  Command2 = MakeButton<QPushButton>(this, "Command2", "Lopeta", Twips(1920, 3720, 855, 375),
                                     look::ButtonFont());
  // Enter presses a focused button, as Space does. This window is no dialog, so none of them
  // is its default button and Enter in a text box computes nothing.
  for (QPushButton* button : {Command1, Command3, Command2}) button->setAutoDefault(true);

  // Screen readers name each input by its caption and read each result with its caption.
  const std::pair<QLabel*, QWidget*> captions[] = {{Label6, Paino},     {Label9, JAika},
                                                   {Label3, Valmiskpl}, {Label1, Prosentti},
                                                   {Label2, Desit},     {Label10, Omakpl}};
  for (const auto& [caption, input] : captions) {
    caption->setBuddy(input);
    input->setAccessibleName(caption->text());
  }
  Valmiskpl->setAccessibleDescription(Valmis->text());  // two inputs are called "Kappaleita"
  Omakpl->setAccessibleDescription(Oma->text());
  List1->setAccessibleName(Frame2->title());
  Mies->setAccessibleDescription(Label5->text());
  Nainen->setAccessibleDescription(Label5->text());
  // Each result says, at a pointer's rest and to a screen reader, what it is worth; its figure can
  // be selected and copied. Qt gives a selectable label the keyboard on a click only, so Tab
  // passes the figures by, as the form's order has it.
  const std::tuple<QLabel*, QLabel*, QString> results[] = {
      {Label4, Pullot, result_notes::Bottles()},
      {Label7, Aika, result_notes::BurnOff()},
      {Label8, Promillet, result_notes::PerMille()}};
  for (const auto& [caption, figure, note] : results) {
    screen_reader::MarkResult(figure, caption->text(), note);
    caption->setToolTip(note);
    figure->setToolTip(note);
    figure->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  // Ctrl+C outside a text box (which copies its own selection) copies the three results.
  new QShortcut(QKeySequence::Copy, this, this, &Muunin::CopyResults);

  QWidget* const tabOrder[] = {Paino, JAika,     Mies,  Nainen, Valmis,   List1,    Valmiskpl,
                               Oma,   Prosentti, Desit, Omakpl, Command1, Command3, Command2};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  connect(Valmis, &QCheckBox::toggled, this, &Muunin::Valmis_Click);
  connect(Oma, &QCheckBox::toggled, this, &Muunin::Oma_Click);
  connect(Command1, &QPushButton::clicked, this, &Muunin::Command1_Click);
  connect(Command3, &QPushButton::clicked, this, &Muunin::Command3_Click);
  connect(Command2, &QPushButton::clicked, this, &Muunin::Command2_Click);

  Form_Load();
  Paino->setFocus();
}

Muunin::~Muunin() = default;

void Muunin::Form_Load() {
  for (int row = 0; row < calc::count; ++row) {
    const std::string_view text = calc::listText(row);
    List1->insertItem(row, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  List1->clearSelection();
}

void Muunin::Valmis_Click() {
  const bool ticked = Valmis->isChecked();
  SetUsable(List1, ticked);
  SetUsable(Valmiskpl, ticked);
}

void Muunin::Oma_Click() {
  const bool ticked = Oma->isChecked();
  SetUsable(Prosentti, ticked);
  SetUsable(Desit, ticked);
  SetUsable(Omakpl, ticked);
}

calc::CalcInputs Muunin::Snapshot() const {
  return {.Valmis = Valmis->isChecked(),
          .Oma = Oma->isChecked(),
          .List1 = SelectedRow(List1),
          .Valmiskpl = Valmiskpl->text().toStdString(),
          .Prosentti = Prosentti->text().toStdString(),
          .Desit = Desit->text().toStdString(),
          .Omakpl = Omakpl->text().toStdString(),
          .Paino = Paino->text().toStdString(),
          .JAika = JAika->text().toStdString(),
          .Mies = Mies->isChecked(),
          .Nainen = Nainen->isChecked(),
          .Promillet = Promillet->text().toStdString()};
}

calc::NumberFormat Muunin::NumberFormat() {
  const QLocale locale = QLocale::system();
  return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

void Muunin::Command1_Click() {
  const calc::CalcOutcome outcome = calc::RunCalculation(Snapshot(), Grams, NumberFormat());
  Grams = outcome.Grams;
  ShowResult(Pullot, outcome.Pullot);
  ShowResult(Aika, outcome.Aika);
  ShowResult(Promillet, outcome.Promillet);
  // The keyboard stays on "OK": a screen reader is told the figures as a seeing user sees them.
  if (outcome.Pullot || outcome.Aika || outcome.Promillet)
    screen_reader::Announce(this, ResultsText(", "));
  if (outcome.Message) {
    QMessageBox box(QMessageBox::NoIcon, "Tuopora 1.3", FromCore(*outcome.Message), QMessageBox::Ok,
                    this);
    title_room::Make(box);
    fixed_size::Keep(&box);
    hold::Pair(&box, this, [&box] { box.button(QMessageBox::Ok)->click(); });
    box.exec();
  }
}

void Muunin::CopyResults() {
  // A figure's own selection is copied as it is: a label does not take Ctrl+C from the window.
  if (const auto* figure = qobject_cast<QLabel*>(QApplication::focusWidget());
      figure != nullptr && figure->hasSelectedText()) {
    QGuiApplication::clipboard()->setText(figure->selectedText());
    return;
  }
  QGuiApplication::clipboard()->setText(ResultsText("\n", "\t") + "\n");
}

QString Muunin::ResultsText(const QString& between, const QString& within) const {
  QStringList results;
  for (const auto& [caption, figure] :
       {std::pair{Label4, Pullot}, std::pair{Label7, Aika}, std::pair{Label8, Promillet}})
    results << caption->text() + within + figure->text();
  return results.join(between);
}

void Muunin::Command3_Click() {
  if (!tiedot_) tiedot_ = std::make_unique<Tiedot>(this);
  // Its outer corner goes 2100 twips right of and 1000 below the main window's. The window
  // manager frames both alike, so their insides lie as far apart; and the inside is what Qt
  // places exactly, as it does not know a hidden window's frame (setGeometry, unlike move(),
  // never counts a frame).
  const QPoint offset(look::Pixels(2100), look::Pixels(1000));
  tiedot_->setGeometry(QRect(geometry().topLeft() + offset, tiedot_->size()));
  hold::Begin(this, tiedot_.get());  // disables this window and shows the About window
}

void Muunin::Command2_Click() {
  if (tiedot_) tiedot_->hide();
  hide();
  QApplication::quit();
}

void Muunin::closeEvent(QCloseEvent* event) {
  event->accept();
  Command2_Click();
}
