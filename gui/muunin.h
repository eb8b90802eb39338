// The main window, Muunin ("converter"): every input, the three results and the alcohol
// accumulator Grams. Its handlers read the controls, call the calculation and write the outcome
// back; a message box and the About window are also handed to the desktop layer, which keeps
// them beside this window while they hold the user.
//
// The window, its controls, its handlers (control_Event) and Grams keep the names this program
// has always had: Finnish names for what the user reads, numbered ones by kind for the rest.
// What each one is on screen stands beside it below.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "calc/calculation.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class Tiedot;

class Muunin : public QWidget {
  Q_OBJECT

 public:
  explicit Muunin(QWidget* parent = nullptr);
  ~Muunin() override;

  // The accumulator, for tests: grams of pure alcohol as the last "OK" left them.
  std::int16_t accumulator() const { return Grams; }
  // The About window, or null until "Tietoja" is first pressed.
  Tiedot* aboutWindow() const { return tiedot_.get(); }
  // The controls as a calculation sees them; the list's row counts only when it is selected.
  calc::CalcInputs Snapshot() const;
  // The user's number format, in which the calculation reads the boxes and writes the results.
  static calc::NumberFormat NumberFormat();

  void Form_Load();       // fills the drinks list from the catalogue
  void Valmis_Click();    // "Valmis" ticked or not: the list and its count usable or not
  void Oma_Click();       // "Oma" ticked or not: the own drink's boxes usable or not
  void Command1_Click();  // "OK": the calculation
  void Command2_Click();  // "Lopeta" (Quit): both windows close and the program ends
  void Command3_Click();  // "Tietoja" (About): the About window, this window disabled meanwhile
  // Ctrl+C: the three results with their captions, a line each, caption and figure split by a
  // tab, to the clipboard as plain text; or the part of a figure selected, where there is one.
  void CopyResults();

 protected:
  // The close control ends the program as "Lopeta" does, About window or not.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Each result's caption and figure as the window shows them, WITHIN between the two, the
  // results joined by BETWEEN.
  QString ResultsText(const QString& between, const QString& within = " ") const;

  std::int16_t Grams = 0;  // grams of pure alcohol, kept from one "OK" to the next
  std::unique_ptr<Tiedot> tiedot_;

  // The frame "Tulokset" (results), top left.
  QGroupBox* Frame1;
  QLabel* Label4;     // "Pulloina III": as class III beer bottles
  QLabel* Pullot;     // that figure
  QLabel* Label7;     // "Palaminen h": hours to burn the alcohol off
  QLabel* Aika;       // that figure
  QLabel* Label8;     // "Promillet": blood alcohol, per mille
  QLabel* Promillet;  // that figure

  // The frame "Tiedot" (personal data), below it.
  QGroupBox* Frame4;
  QLabel* Label6;        // "Paino kg"
  QLineEdit* Paino;      // body weight, kilograms
  QLabel* Label9;        // "Juontiaika h"
  QLineEdit* JAika;      // hours spent drinking
  QLabel* Label5;        // "Sukupuoli": sex
  QRadioButton* Mies;    // "Mies": man
  QRadioButton* Nainen;  // "Nainen": woman

  // The frame "Juomat" (drinks), on the right.
  QGroupBox* Frame2;
  QCheckBox* Valmis;     // "Valmis": ready-made drinks, from the list
  QListWidget* List1;    // the catalogue's 23 drinks
  QLabel* Label3;        // "Kappaleita": count
  QLineEdit* Valmiskpl;  // count of bottles of the selected drink
  QCheckBox* Oma;        // "Oma": an own drink
  QLabel* Label1;        // "Prosentti"
  QLineEdit* Prosentti;  // its strength, per cent
  QLabel* Label2;        // "Desit"
  QLineEdit* Desit;      // its volume, decilitres
  QLabel* Label10;       // "Kappaleita": count
  QLineEdit* Omakpl;     // count of own drinks

  // The buttons along the bottom, left to right.
  QPushButton* Command1;  // "OK"
  QPushButton* Command3;  // "Tietoja" (About)
  QPushButton* Command2;  // "Lopeta" (Quit)
};
