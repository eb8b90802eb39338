// One session as a user would have it, for the leak check under valgrind (leak_check.sh): a
// worked run, a failing run, the About window twice, and "Lopeta".
#include <QTest>

#include "driver.h"
#include "gui/look.h"
#include "gui/muunin.h"
#include "gui/tiedot.h"

using namespace driver;

class ScriptedRunTest : public QObject {
  Q_OBJECT

 private slots:
  void session() {
    look::UseFormStyle();
    Muunin window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowWait));

    TypeWorkedRun(&window);
    QVERIFY(!Press(&window, "Command1").boxShown);
    QCOMPARE(window.accumulator(), 158);

    Type(&window, "Valmiskpl", "abc");
    QVERIFY(Press(&window, "Command1").boxShown);

    for (int i = 0; i < 2; ++i) {
      Click(Find<QPushButton>(&window, "Command3"));
      QVERIFY(window.aboutWindow()->isVisible());
      Click(Find<QPushButton>(window.aboutWindow(), "Command1"));
    }

    QTimer::singleShot(0, [&window] { Click(Find<QPushButton>(&window, "Command2")); });
    QCOMPARE(QApplication::exec(), 0);
  }
};

QTEST_MAIN(ScriptedRunTest)
#include "scripted_run_test.moc"
