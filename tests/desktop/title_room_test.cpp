// A message box leaves room for its title as window managers draw it: bold, at no less than the
// 11 points desktops use, with the " <2>" KWin adds to a title that another window has, and room
// for the title bar's icon and three buttons. The program's own font is 8 points here, as on a
// desktop set to small fonts, so that the floor matters.
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>

#include "desktop/title_room.h"

class TitleRoomTest : public QObject {
  Q_OBJECT

 private slots:
  void roomForTheTitleAsWindowManagersDrawIt() {
    QFont small = QApplication::font();
    small.setPointSizeF(8);
    QApplication::setFont(small);
    QMessageBox box(QMessageBox::NoIcon, "Tuopora 1.3", "Täytä tiedot!", QMessageBox::Ok);
    title_room::Make(box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QFont title = small;
    title.setBold(true);
    title.setPointSizeF(11);
    const QFontMetrics metrics(title);
    const int room = metrics.horizontalAdvance("Tuopora 1.3 <2>") + 8 * metrics.height();
    QVERIFY2(box.width() >= room,
             qPrintable(QString("box %1 px wide, the title needs %2").arg(box.width()).arg(room)));
  }
};

QTEST_MAIN(TitleRoomTest)
#include "title_room_test.moc"
