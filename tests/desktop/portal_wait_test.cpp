// A running desktop portal is waited for as the first window shows, so that its answer colours
// the first frame and the title bars Qt draws on Wayland, which keep the colours they were made
// with. In a D-Bus session of the test's own, with a portal of the test's that prefers dark and
// answers a little later than at once, as a busy one may.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <optional>

#include "desktop/color_scheme.h"

class PortalWaitTest : public QObject {
  Q_OBJECT

 private slots:
  void RunningPortalAnswersBeforeTheFirstWindowShows() {
    QProcess portal;
    portal.start("/usr/bin/python3", {FAKE_PORTAL, "40"});
    QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                 "org.freedesktop.portal.Desktop"),
                             20000);

    std::optional<color_scheme::Preference> told;
    QObject context;
    color_scheme::Follow(&context,
                         [&told](color_scheme::Preference preference) { told = preference; });
    QWindow window;
    window.show();
    QVERIFY(told == color_scheme::Preference::Dark);

    portal.kill();
    portal.waitForFinished();
  }
};

QTEST_MAIN(PortalWaitTest)
#include "portal_wait_test.moc"
