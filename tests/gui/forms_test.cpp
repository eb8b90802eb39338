// The two windows driven through their real widgets: typing, clicking and reading what shows.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "desktop/hold.h"
#include "driver.h"
#include "gui/look.h"
#include "gui/muunin.h"
#include "gui/tiedot.h"

namespace {

using namespace driver;

// A figure as this locale writes it: "13,2" in Finnish, "13.2" in English.
QString Figure(QString finnish) {
  return finnish.replace(',', QLocale::system().decimalPoint());
}

QStringList TabChain(int steps) {
  QStringList names;
  for (int i = 0; i < steps; ++i) {
    names << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  return names;
}

}  // namespace

class FormsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { look::UseFormStyle(); }

  void init() {
    window_ = std::make_unique<Muunin>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get(), kWindowWait));
  }
  void cleanup() { window_.reset(); }

  void startsEmptyAndAsksForData() {
    QWidget* w = window_.get();
    auto* list = Find<QListWidget>(w, "List1");
    QCOMPARE(list->count(), 23);
    QCOMPARE(list->item(19)->text(), QString("Pöytäviina 38% 500 ml"));
    QVERIFY(list->selectedItems().isEmpty());
    // A title and a close control, and neither minimise nor maximise.
    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(flags.testFlags(Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    for (const char* input : {"List1", "Valmiskpl", "Prosentti", "Desit", "Omakpl"})
      QVERIFY2(!Find<QWidget>(w, input)->isEnabled(), input);
    QCOMPARE(Find<QLineEdit>(w, "Valmiskpl")->text(), QString("1"));
    QCOMPARE(Find<QLineEdit>(w, "Omakpl")->text(), QString("1"));
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(w, "Paino"));

    const Shown shown = Press(w, "Command1");
    QVERIFY(shown.boxShown);
    QCOMPARE(shown.text, QString("Täytä tiedot!"));
    QCOMPARE(shown.title, QString("Tuopora 1.3"));
    QCOMPARE(shown.buttons, 1);
    QCOMPARE(shown.icon, QMessageBox::NoIcon);
    QCOMPARE(Results(w), QStringList({"", "", ""}));
    // Wide enough for a window manager to show the title in full: the title in bold and room
    // for the title bar's icon and buttons.
    QFont bold = shown.font;
    bold.setBold(true);
    const QFontMetrics title(bold);
    QVERIFY2(shown.width >= title.horizontalAdvance(shown.title) + 8 * title.height(),
             qPrintable(QString("box %1 px wide").arg(shown.width)));
  }

  void workedRunShowsTheFigures() {
    QWidget* w = window_.get();
    TypeWorkedRun(w);
    QVERIFY(!Press(w, "Command1").boxShown);
    QCOMPARE(Results(w), QStringList({Figure("13,2"), Figure("19,8"), Figure("2,37")}));
    QCOMPARE(window_->accumulator(), 158);

    // Two and a half bottles of gin, typed with this locale's separator, for an hour.
    SelectRow(w, 3);
    Type(w, "Valmiskpl", Figure("2,5"));
    Type(w, "JAika", "1");
    QVERIFY(!Press(w, "Command1").boxShown);
    QCOMPARE(Results(w), QStringList({Figure("21,8"), Figure("32,8"), Figure("4,23")}));
  }

  // Ctrl+C copies the results as the window shows them, wherever the keyboard is but in a text
  // box, which copies its own selection; a figure can be selected and copied alone.
  void resultsAreCopied() {
    QWidget* w = window_.get();
    TypeWorkedRun(w);
    QVERIFY(!Press(w, "Command1").boxShown);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString all = QString("Pulloina III\t%1\nPalaminen h\t%2\nPromillet\t%3\n")
                            .arg(Figure("13,2"), Figure("19,8"), Figure("2,37"));
    for (const char* focus : {"Command1", "Mies", "List1"}) {
      clipboard->clear();
      Find<QWidget>(w, focus)->setFocus();
      QTest::keySequence(QApplication::focusWidget(), QKeySequence::Copy);
      QCOMPARE(clipboard->text(), all);
    }

    Find<QLineEdit>(w, "Paino")->setFocus();
    Find<QLineEdit>(w, "Paino")->selectAll();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Copy);
    QCOMPARE(clipboard->text(), QString("80"));

    auto* figure = Find<QLabel>(w, "Aika");
    Click(figure);
    QCOMPARE(QApplication::focusWidget(), figure);
    QTest::keyClick(figure, Qt::Key_Home);
    QTest::keyClick(figure, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(figure->selectedText(), Figure("19,8"));
    QTest::keySequence(figure, QKeySequence::Copy);
    QCOMPARE(clipboard->text(), Figure("19,8"));
  }

  // Each result and its caption say at a pointer's rest what the figure is worth.
  void resultsSayWhatTheyAreWorth() {
    QWidget* w = window_.get();
    for (const auto& [caption, figure] :
         {std::pair{"Label4", "Pullot"}, std::pair{"Label7", "Aika"},
          std::pair{"Label8", "Promillet"}}) {
      const QString note = Find<QLabel>(w, figure)->toolTip();
      QVERIFY2(note.contains("arvio") && note.contains("voitko ajaa"), figure);
      QCOMPARE(Find<QLabel>(w, caption)->toolTip(), note);
    }
    const QString perMille = Find<QLabel>(w, "Promillet")->toolTip();
    QVERIFY2(perMille.contains(Figure("0,5") + " ‰") && perMille.contains(Figure("1,2") + " ‰"),
             qPrintable(perMille));
  }

  // What a spreadsheet, web page or terminal puts on the clipboard: white space around the number.
  // A point reads as a decimal point unless the locale groups digits with it (German).
  void pastedNumbersAndPointsReadAsTheLocaleAllows() {
    QWidget* w = window_.get();
    TypeWorkedRun(w);
    Paste(w, "Paino", "80\n");
    Paste(w, "JAika", "\u00a02\t");
    QVERIFY(!Press(w, "Command1").boxShown);
    QCOMPARE(Results(w), QStringList({Figure("13,2"), Figure("19,8"), Figure("2,37")}));

    SelectRow(w, 3);
    Type(w, "Valmiskpl", "2.5");
    Type(w, "JAika", "1");
    const Shown shown = Press(w, "Command1");
    if (QLocale::system().groupSeparator() == ".") {
      QCOMPARE(shown.text, QString("Täytä tiedot!"));
      QCOMPARE(Results(w), QStringList({Figure("13,2"), Figure("19,8"), Figure("2,37")}));
    } else {
      QVERIFY(!shown.boxShown);
      QCOMPARE(Results(w), QStringList({Figure("21,8"), Figure("32,8"), Figure("4,23")}));
    }
  }

  void failingRunKeepsTheEarlierFigures() {
    QWidget* w = window_.get();
    TypeWorkedRun(w);
    Press(w, "Command1");
    const QStringList before = Results(w);

    Type(w, "Valmiskpl", "abc");
    QCOMPARE(Press(w, "Command1").text, QString("Täytä tiedot!"));
    QCOMPARE(Results(w), before);

    // A weight of 0 changes the bottles, then says so instead of keeping stale figures silently.
    Type(w, "Valmiskpl", "2");
    Type(w, "Paino", "0");
    QCOMPARE(Press(w, "Command1").text, QString("Liian suuri luku!"));
    QCOMPARE(Results(w), QStringList({Figure("26,4"), before[1], before[2]}));
    QCOMPARE(window_->accumulator(), 316);
  }

  void checkBoxesEnableTheirInputsAndKeepWhatTheyHold() {
    QWidget* w = window_.get();
    auto* list = Find<QListWidget>(w, "List1");
    Click(Find<QCheckBox>(w, "Valmis"));
    QVERIFY(list->isEnabled() && Find<QWidget>(w, "Valmiskpl")->isEnabled());
    QVERIFY(!Find<QWidget>(w, "Prosentti")->isEnabled());
    SelectRow(w, 2);
    Type(w, "Valmiskpl", "3");
    Click(Find<QCheckBox>(w, "Valmis"));
    QVERIFY(!list->isEnabled() && !Find<QWidget>(w, "Valmiskpl")->isEnabled());
    Click(Find<QCheckBox>(w, "Valmis"));
    QCOMPARE(window_->Snapshot().List1, 2);
    QCOMPARE(window_->Snapshot().Valmiskpl, "3");

    Click(Find<QCheckBox>(w, "Oma"));
    for (const char* input : {"Prosentti", "Desit", "Omakpl"})
      QVERIFY2(Find<QWidget>(w, input)->isEnabled(), input);
    Type(w, "Desit", "4");
    Click(Find<QCheckBox>(w, "Oma"));
    for (const char* input : {"Prosentti", "Desit", "Omakpl"})
      QVERIFY2(!Find<QWidget>(w, input)->isEnabled(), input);
    QCOMPARE(Find<QLineEdit>(w, "Desit")->text(), QString("4"));
  }

  void nothingTickedAfterASuccessChangesNothing() {
    QWidget* w = window_.get();
    TypeWorkedRun(w);
    Press(w, "Command1");
    const QStringList before = Results(w);
    Click(Find<QCheckBox>(w, "Valmis"));
    QVERIFY(!Press(w, "Command1").boxShown);
    QCOMPARE(Results(w), before);
    QCOMPARE(window_->accumulator(), 158);
  }

  // The two sex options are one stop, as an option group is: the arrow keys move inside it.
  void tabOrderFollowsTheFormAndSkipsDisabledInputs() {
    QWidget* w = window_.get();
    QCOMPARE(TabChain(7),
             QStringList({"Paino", "JAika", "Mies", "Valmis", "Oma", "Command1", "Command3"}));
    Click(Find<QRadioButton>(w, "Nainen"));
    Click(Find<QCheckBox>(w, "Valmis"));
    Click(Find<QCheckBox>(w, "Oma"));
    Find<QWidget>(w, "Paino")->setFocus();
    QCOMPARE(TabChain(14), QStringList({"Paino", "JAika", "Nainen", "Valmis", "List1", "Valmiskpl",
                                        "Oma", "Prosentti", "Desit", "Omakpl", "Command1",
                                        "Command3", "Command2", "Paino"}));
    // Passing through the list selected no row.
    QCOMPARE(window_->Snapshot().List1, -1);
  }

  void enterInATextBoxComputesNothing() {
    QWidget* w = window_.get();
    TypeWorkedRun(w);
    bool boxShown = false;
    QTimer::singleShot(0, [&boxShown] { boxShown = QApplication::activeModalWidget() != nullptr; });
    QTest::keyClick(Find<QLineEdit>(w, "Paino"), Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(!boxShown);
    QCOMPARE(Results(w), QStringList({"", "", ""}));
  }

  // Enter on a focused button presses it, as Space does; the About window hands the focus back
  // to where it was.
  void enterPressesAFocusedButton() {
    QWidget* w = window_.get();
    auto* tietoja = Find<QPushButton>(w, "Command3");
    tietoja->setFocus();
    QTest::keyClick(tietoja, Qt::Key_Return);
    Tiedot* about = window_->aboutWindow();
    QVERIFY(about != nullptr && about->isVisible() && !w->isEnabled());
    QVERIFY(QTest::qWaitForWindowActive(about, kWindowWait));
    QTest::keyClick(Find<QPushButton>(about, "Command1"), Qt::Key_Enter);
    QVERIFY(!about->isVisible() && w->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), tietoja, kWindowWait);

    TypeWorkedRun(w);
    auto* ok = Find<QPushButton>(w, "Command1");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    QCOMPARE(Results(w), QStringList({Figure("13,2"), Figure("19,8"), Figure("2,37")}));
  }

  void aboutWindowIsReusedAtTheSameOffset() {
    QWidget* w = window_.get();
    const QPoint offset(140, 67);  // 2100 and 1000 twips
    Click(Find<QPushButton>(w, "Command3"));
    Tiedot* about = window_->aboutWindow();
    QVERIFY(about != nullptr && about->isVisible() && about->isEnabled());
    QVERIFY(!w->isEnabled());
    QCOMPARE(about->pos(), w->frameGeometry().topLeft() + offset);
    QCOMPARE(about->windowTitle(), QString("Tietoja"));

    // The main window takes no input meanwhile.
    QTest::keyClicks(Find<QLineEdit>(w, "Paino"), "99");
    QCOMPARE(Find<QLineEdit>(w, "Paino")->text(), QString());

    Click(Find<QPushButton>(about, "Command1"));
    QVERIFY(!about->isVisible());
    QVERIFY(w->isEnabled());

    w->move(w->pos() + QPoint(37, 23));
    Click(Find<QPushButton>(w, "Command3"));
    QCOMPARE(window_->aboutWindow(), about);
    QVERIFY(about->isVisible() && !w->isEnabled());
    QCOMPARE(about->pos(), w->frameGeometry().topLeft() + offset);

    // Its close control and Escape hand control back as "OK" does.
    about->close();
    QVERIFY(!about->isVisible());
    QVERIFY(w->isEnabled());
    Click(Find<QPushButton>(w, "Command3"));
    QVERIFY(about->isVisible() && !w->isEnabled());
    QTest::keyClick(Find<QPushButton>(about, "Command1"), Qt::Key_Escape);
    QVERIFY(!about->isVisible());
    QVERIFY(w->isEnabled());

    // Closed while minimised (on Wayland, minimising it closes it), it comes back as a window.
    Click(Find<QPushButton>(w, "Command3"));
    about->windowHandle()->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY_WITH_TIMEOUT(about->windowState() & Qt::WindowMinimized, kWindowWait);
    Click(Find<QPushButton>(about, "Command1"));
    w->windowHandle()->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY_WITH_TIMEOUT(w->isEnabled() && !(w->windowState() & Qt::WindowMinimized),
                             kWindowWait);
    Click(Find<QPushButton>(w, "Command3"));
    QVERIFY(about->isVisible() && !(about->windowState() & Qt::WindowMinimized));
  }

  // A window manager that minimises the About window may hand the keyboard to the main window
  // first (xfwm4 and KWin do): both then stay down, rather than the About window coming straight
  // back alone.
  void aboutMinimisedJustAfterMainActivatedStaysDown() {
    QWidget* w = window_.get();
    Click(Find<QPushButton>(w, "Command3"));
    Tiedot* about = window_->aboutWindow();
    QVERIFY(QTest::qWaitForWindowExposed(about, kWindowWait));
    w->activateWindow();
    about->windowHandle()->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY_WITH_TIMEOUT(w->windowState() & Qt::WindowMinimized, kWindowWait);
    QTest::qWait(300);
    QVERIFY(about->windowState() & Qt::WindowMinimized);
    Click(Find<QPushButton>(about, "Command1"));
    QTRY_VERIFY_WITH_TIMEOUT(!(w->windowState() & Qt::WindowMinimized), kWindowWait);
  }

  // Both down, the About window given the keyboard (a window manager may hand it on as it
  // minimises): it stays down with the main window, never back alone.
  void aboutGivenKeyboardWhileBothDownStaysDown() {
    QWidget* w = window_.get();
    Click(Find<QPushButton>(w, "Command3"));
    Tiedot* about = window_->aboutWindow();
    QVERIFY(QTest::qWaitForWindowExposed(about, kWindowWait));
    about->windowHandle()->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY_WITH_TIMEOUT(w->windowState() & Qt::WindowMinimized, kWindowWait);
    about->activateWindow();
    QTest::qWait(300);
    QVERIFY(about->windowState() & Qt::WindowMinimized);
    QVERIFY(w->windowState() & Qt::WindowMinimized);
    Click(Find<QPushButton>(about, "Command1"));
    QTRY_VERIFY_WITH_TIMEOUT(!(w->windowState() & Qt::WindowMinimized), kWindowWait);
  }

  // The window that holds the user, minimised by a window manager, takes the main window with it;
  // activating the main window brings it back and gives it the keyboard.
  void minimisedTogetherAndBroughtBack() {
    QWidget* w = window_.get();
    Click(Find<QPushButton>(w, "Command3"));
    Tiedot* about = window_->aboutWindow();
    // Shown on screen first: a window manager may mark a dialog minimised before it shows it.
    QVERIFY(QTest::qWaitForWindowActive(about, kWindowWait));
    QVERIFY(QTest::qWaitForWindowExposed(about, kWindowWait));
    about->windowHandle()->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY_WITH_TIMEOUT(w->windowState() & Qt::WindowMinimized, kWindowWait);
    w->windowHandle()->setWindowState(Qt::WindowNoState);
    w->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!(about->windowState() & Qt::WindowMinimized), kWindowWait);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), about, kWindowWait);
    QVERIFY(!w->isEnabled());
    Click(Find<QPushButton>(about, "Command1"));

    // Its "OK" while the main window is down brings the main window back: never is the whole
    // program gone from the screen once the About window has gone.
    Click(Find<QPushButton>(w, "Command3"));
    w->windowHandle()->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY_WITH_TIMEOUT(w->windowState() & Qt::WindowMinimized, kWindowWait);
    Click(Find<QPushButton>(about, "Command1"));
    QTRY_VERIFY_WITH_TIMEOUT(!(w->windowState() & Qt::WindowMinimized), kWindowWait);
    QVERIFY(w->isEnabled());

    // A message box likewise.
    bool minimisedTogether = false, broughtBack = false;
    QString boxState;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      QVERIFY(QTest::qWaitForWindowExposed(box, kWindowWait));
      box->windowHandle()->setWindowState(Qt::WindowMinimized);
      minimisedTogether =
          QTest::qWaitFor([w] { return w->windowState() & Qt::WindowMinimized; }, kWindowWait);
      // The minimise done, as it is long before a user reaches the task bar.
      QCoreApplication::processEvents();
      w->windowHandle()->setWindowState(Qt::WindowNoState);
      w->activateWindow();
      broughtBack = QTest::qWaitFor(
          [box] {
            return !(box->windowState() & Qt::WindowMinimized) &&
                   QApplication::activeWindow() == box;
          },
          kWindowWait);
      boxState = QString("box %1, active window %2, main window %3")
                     .arg(box->windowState() & Qt::WindowMinimized ? "minimised" : "shown")
                     .arg(QApplication::activeWindow() == box ? "the box"
                          : QApplication::activeWindow() == w ? "the main window"
                                                              : "another")
                     .arg(w->windowState() & Qt::WindowMinimized ? "minimised" : "shown");
      box->button(QMessageBox::Ok)->click();
    });
    Click(Find<QPushButton>(w, "Command1"));  // nothing typed: "Täytä tiedot!"
    QVERIFY(minimisedTogether);
    QVERIFY2(broughtBack, qPrintable(boxState));
  }

  void lopetaEndsTheProgramAfterTheAboutWindowExists() {
    QWidget* w = window_.get();
    Click(Find<QPushButton>(w, "Command3"));
    Click(Find<QPushButton>(window_->aboutWindow(), "Command1"));
    QTimer::singleShot(0, [w] { Click(Find<QPushButton>(w, "Command2")); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, [] { QApplication::exit(1); });
    failsafe.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!w->isVisible());
    QVERIFY(!window_->aboutWindow()->isVisible());
  }

  void closeControlEndsTheProgramToo() {
    QWidget* w = window_.get();
    Click(Find<QPushButton>(w, "Command3"));
    Click(Find<QPushButton>(window_->aboutWindow(), "Command1"));
    QTimer::singleShot(0, [w] { w->close(); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, [] { QApplication::exit(1); });
    failsafe.start(5000);
    QCOMPARE(QApplication::exec(), 0);
  }

 private:
  std::unique_ptr<Muunin> window_;
};

QTEST_MAIN(FormsTest)
#include "forms_test.moc"
