// The main window: every input, the three results and the alcohol accumulator Grams.
// Its handlers only read controls, call the calculation and write the outcome back.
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

  std::int16_t grams() const { return Grams; }
  // The About window, or null until "Tietoja" is first pressed.
  Tiedot* aboutWindow() const { return tiedot_.get(); }
  // The controls as a calculation sees them; the list's row counts only when it is selected.
  calc::CalcInputs Snapshot() const;
  // The user's number format, in which the calculation reads the boxes and writes the results.
  static calc::NumberFormat NumberFormat();

  void Form_Load();
  void Valmis_Click();
  void Oma_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

 protected:
  // The close control ends the program as "Lopeta" does, About window or not.
  void closeEvent(QCloseEvent* event) override;

 private:
  std::int16_t Grams = 0;
  std::unique_ptr<Tiedot> tiedot_;

  QGroupBox* Frame1;
  QLabel* Label4;
  QLabel* Pullot;
  QLabel* Label7;
  QLabel* Aika;
  QLabel* Label8;
  QLabel* Promillet;

  QGroupBox* Frame4;
  QLabel* Label6;
  QLineEdit* Paino;
  QLabel* Label9;
  QLineEdit* JAika;
  QLabel* Label5;
  QRadioButton* Mies;
  QRadioButton* Nainen;

  QGroupBox* Frame2;
  QCheckBox* Valmis;
  QListWidget* List1;
  QLabel* Label3;
  QLineEdit* Valmiskpl;
  QCheckBox* Oma;
  QLabel* Label1;
  QLineEdit* Prosentti;
  QLabel* Label2;
  QLineEdit* Desit;
  QLabel* Label10;
  QLineEdit* Omakpl;

  QPushButton* Command1;
  QPushButton* Command3;
  QPushButton* Command2;
};
