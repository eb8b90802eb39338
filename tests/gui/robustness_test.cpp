// Thousands of random user actions on the real windows, checking after each one the rules that
// must always hold. A failure names the seed and the action, so the run can be replayed:
//   TUOPORA_SEED=123 robustness_test
// TUOPORA_ACTIONS (default 20000) and TUOPORA_SECONDS (default 30) bound the run; the time
// bound never ends it before its first 200 actions, so a slow or busy machine takes longer
// rather than judging fewer actions.
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "calc/calculation.h"
#include "driver.h"
#include "gui/look.h"
#include "gui/muunin.h"
#include "gui/tiedot.h"

using namespace driver;

namespace {

// Gives the fallback when the variable is unset or does not read as an int. A value of 0 does
// read, so it is used as given.
int Setting(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

const char* const kTextBoxes[] = {"Paino", "JAika", "Valmiskpl", "Prosentti", "Desit", "Omakpl"};

// Makes every random choice after the seed itself. The same seed gives the same actions only while
// the draws keep their number and order: an added Pick shifts all that follow.
class Monkey {
 public:
  explicit Monkey(unsigned seed) : random_(seed) {}

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // What people type, and what they should not but might: nothing, numbers in both
  // conventions, huge pastes, letters from other scripts and control characters.
  QString Text() {
    switch (Pick(0, 11)) {
      case 0:
        return QString();
      case 1:
        return QString(100'000, QChar(u'0' + Pick(0, 9)));
      case 2: {
        static const char16_t* const kOdd[] = {u"äö",   u"€5",      u"2\u066b5", u"😀",
                                               u"２５", u"5\u00a0", u"−3",       u"1e99999"};
        return QString::fromUtf16(kOdd[Pick(0, 7)]);
      }
      case 3:
        return QString(QChar(Pick(0, 31))) + QString::number(Pick(0, 99));
      default: {
        QString number = Pick(0, 5) == 0 ? "-" : "";
        // The upper limit is drawn first, so about half the numbers come from 0 to 200 and the
        // others from 0 to 100000. With the steps around it a text can come out as "-150,7e-3".
        number += QString::number(Pick(0, Pick(0, 1) ? 200 : 100'000));
        if (Pick(0, 1)) number += QString(Pick(0, 1) ? "," : ".") + QString::number(Pick(0, 99));
        if (Pick(0, 9) == 0) number += "e" + QString::number(Pick(-5, 5));
        return number;
      }
    }
  }

 private:
  std::mt19937 random_;
};

}  // namespace

class RobustnessTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { look::UseFormStyle(); }

  // Keeps a small model beside the window, the expected grams and result texts, which only an
  // accepted OK press changes. After each action the window must agree with it, so typing or
  // moving that alters a result fails too.
  void randomUseKeepsTheRules() {
    // The mask keeps the seed from being negative as an int, so Setting can read the printed
    // number back.
    const unsigned seed = static_cast<unsigned>(
        Setting("TUOPORA_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
    const int actions = Setting("TUOPORA_ACTIONS", 20000);
    // A smaller TUOPORA_ACTIONS lowers this floor: with 50, all 50 actions run whatever the clock
    // says.
    const int least = std::min(actions, 200);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(Setting("TUOPORA_SECONDS", 30));
    qInfo("seed %u (replay with TUOPORA_SEED=%u)", seed, seed);
    Monkey monkey(seed);
    const calc::NumberFormat format = Muunin::NumberFormat();

    Muunin window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowWait));
    std::int16_t expectedGrams = 0;
    QStringList results = Results(&window);

    int done = 0;
    for (; done < actions && (done < least || std::chrono::steady_clock::now() < deadline);
         ++done) {
      QString action;
      Tiedot* about = window.aboutWindow();
      switch (monkey.Pick(0, 9)) {
        case 0:
        case 1: {
          const char* box = kTextBoxes[monkey.Pick(0, 5)];
          const QString text = monkey.Text();
          action = QString("type %1 characters into %2").arg(text.size()).arg(box);
          auto* edit = Find<QLineEdit>(&window, box);
          // Short printable ASCII is typed. An empty text counts as plain too, since all_of holds
          // for no characters; "€5" and the 100000 digits take the other branch.
          const bool plain =
              text.size() <= 12 && std::all_of(text.begin(), text.end(), [](QChar c) {
                return c.unicode() >= 32 && c.unicode() < 127;
              });
          if (plain) {
            Type(&window, box, text);
          } else if (edit->isEnabled() && window.isEnabled()) {
            // setText changes a disabled box too, so the condition has to rule that out: no input
            // may arrive while the About window keeps the main window disabled.
            edit->setText(text);  // as a paste would
          }
          break;
        }
        case 2: {
          const char* box = monkey.Pick(0, 1) ? "Valmis" : "Oma";
          action = QString("click %1").arg(box);
          Click(Find<QCheckBox>(&window, box));
          break;
        }
        case 3: {
          auto* list = Find<QListWidget>(&window, "List1");
          if (monkey.Pick(0, 3) == 0 && !list->selectedItems().isEmpty()) {
            action = "clear the list's selection";
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualItemRect(list->selectedItems().first()).center());
          } else {
            const int row = monkey.Pick(0, list->count() - 1);
            action = QString("select row %1").arg(row);
            SelectRow(&window, row);
          }
          break;
        }
        case 4: {
          const char* sex = monkey.Pick(0, 1) ? "Mies" : "Nainen";
          action = QString("click %1").arg(sex);
          Click(Find<QRadioButton>(&window, sex));
          break;
        }
        case 5:
        case 6: {
          action = "press OK";
          // A disabled window must ignore OK: no message box may appear, and the model stays as it
          // was.
          const bool takesInput = window.isEnabled();
          // Worked out before the press, which replaces the accumulator; afterwards the
          // calculation would start from the new grams. As the expectation comes from
          // RunCalculation itself, this tests what the window does with an outcome, not the
          // arithmetic.
          const calc::CalcOutcome outcome =
              calc::RunCalculation(window.Snapshot(), window.accumulator(), format);
          const Shown shown = Press(&window, "Command1");
          if (takesInput) {
            // Grams is taken from each outcome, while a result without a value leaves the earlier
            // text standing. The indexes must follow the order in which Results returns the texts.
            expectedGrams = outcome.Grams;
            if (outcome.Pullot) results[0] = QString::fromStdString(*outcome.Pullot);
            if (outcome.Aika) results[1] = QString::fromStdString(*outcome.Aika);
            if (outcome.Promillet) results[2] = QString::fromStdString(*outcome.Promillet);
          }
          const bool boxExpected = takesInput && outcome.Message.has_value();
          // QVERIFY2 returns from the test on failure, so the run stops at the first broken rule.
          QVERIFY2(shown.boxShown == boxExpected,
                   qPrintable(QString("seed %1, action %2 (%3): message box %4")
                                  .arg(seed)
                                  .arg(done)
                                  .arg(action)
                                  .arg(shown.boxShown ? "shown" : "missing")));
          if (boxExpected) QCOMPARE(shown.text, QString::fromStdString(*outcome.Message));
          break;
        }
        case 7:
          action = "press Tietoja";
          Click(Find<QPushButton>(&window, "Command3"));
          break;
        case 8:
          // The one action meant to close the About window. Until it is drawn, one time in ten,
          // the others meet a disabled main window.
          if (about != nullptr && about->isVisible()) {
            if (monkey.Pick(0, 1)) {
              action = "press the About window's OK";
              // Searched from the About window, since the main window has a Command1 of its own.
              Click(Find<QPushButton>(about, "Command1"));
            } else {
              action = "close the About window";
              about->close();
            }
          } else {
            action = "press Tietoja";
            Click(Find<QPushButton>(&window, "Command3"));
          }
          break;
        default:
          action = "move the main window";
          window.move(monkey.Pick(0, 600), monkey.Pick(0, 400));
          break;
      }

      // Asked again, because the action may have opened or closed the window since the switch
      // began.
      about = window.aboutWindow();
      const bool aboutShown = about != nullptr && about->isVisible();
      const QString where = QString("seed %1, action %2 (%3)").arg(seed).arg(done).arg(action);
      QVERIFY2(window.isEnabled() != aboutShown,
               qPrintable(where + ": main window enabled while the About window is shown, or "
                                  "disabled while it is not"));
      QVERIFY2(
          window.accumulator() == expectedGrams,
          qPrintable(
              where +
              QString(": Grams %1, expected %2").arg(window.accumulator()).arg(expectedGrams)));
      QVERIFY2(Results(&window) == results,
               qPrintable(where + ": results " + Results(&window).join(" | ") + ", expected " +
                          results.join(" | ")));
    }
    // Reached only when the checks held throughout; the count tells how many actions fitted into
    // the time.
    std::printf("robustness_test: %d actions, seed %u\n", done, seed);
  }
};

QTEST_MAIN(RobustnessTest)
#include "robustness_test.moc"
