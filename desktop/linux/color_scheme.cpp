// The desktop portal's "org.freedesktop.appearance" "color-scheme": 0 no preference, 1 dark,
// 2 light. GNOME keeps it from its Style setting, KDE Plasma from its colour scheme. A running
// portal is asked as the program starts and waited for as its first window shows; one that the
// bus must first start for the program is not waited for. News of a change comes as a signal. Where
// the portal states no preference, on X11 the GTK theme that the settings manager names (Xfce's
// Appearance, whose dark themes are named so: "Adwaita-dark", "Greybird-dark") decides.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <utility>

#include "desktop/color_scheme.h"
#include "desktop/x11/xsettings.h"

namespace color_scheme {

namespace {

const char kService[] = "org.freedesktop.portal.Desktop";
const char kPath[] = "/org/freedesktop/portal/desktop";
const char kInterface[] = "org.freedesktop.portal.Settings";
const char kNamespace[] = "org.freedesktop.appearance";
const char kKey[] = "color-scheme";
constexpr int kWaitForRunningPortalMs = 100;

// "Read" wraps its value in a variant, which older portals wrap in another.
QVariant Unwrapped(QVariant value) {
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  return value;
}

Preference Portals(const QVariant& value) {
  bool ok = false;
  const uint scheme = Unwrapped(value).toUInt(&ok);
  if (!ok) return Preference::None;
  if (scheme == 1) return Preference::Dark;
  if (scheme == 2) return Preference::Light;
  return Preference::None;
}

// Receives the portal's signal, which QtDBus delivers only to a slot.
class Listener : public QObject {
  Q_OBJECT

 public:
  Listener(QObject* context, std::function<void(Preference)> changed)
      : QObject(context), changed_(std::move(changed)), startingTheme_(x11::GtkThemeName()) {}

  void FromPortal(Preference preference) {
    portal_ = preference;
    Tell();
  }

  // A running portal answers within a millisecond, while the first window is made: waited for
  // as that window shows, its answer colours the first frame, and the title bars Qt draws on
  // Wayland, which keep the colours they were made with. One that must first be started is not
  // waited for: it takes longer than the wait allows (100 ms), and its answer comes later. The
  // bus is asked first whether the portal runs, and answers before it starts one for the read.
  void Ask(const QDBusConnection& bus, const QDBusMessage& read) {
    bus_ = bus;
    read_ = read;
    QDBusMessage running = QDBusMessage::createMethodCall(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner");
    running << QString(kService);
    running_ = bus.asyncCall(running);
    asked_ = bus.asyncCall(read, kWaitForRunningPortalMs);
    auto* watcher = new QDBusPendingCallWatcher(asked_, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
      watcher->deleteLater();
      Answered();
    });
    qApp->installEventFilter(this);
  }

  // The portal's preference; where it states none, a GTK theme named dark asks for dark. Qt,
  // where it draws with GTK's theme (Xfce), takes that theme's colours only as it starts: once the
  // user has chosen another theme, one not named dark asks for light.
  void Tell() {
    Preference preference = portal_;
    const QString theme = x11::GtkThemeName();
    if (preference == Preference::None && theme.contains("dark", Qt::CaseInsensitive))
      preference = Preference::Dark;
    else if (preference == Preference::None && theme != startingTheme_)
      preference = Preference::Light;
    if (preference == told_) return;
    told_ = preference;
    changed_(preference);
  }

 public slots:
  // The whole message: the namespace, the key and the value.
  void SettingChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() == 3 && arguments[0] == kNamespace && arguments[1] == kKey)
      FromPortal(Portals(arguments[2]));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWindowType() && !answered_) {
      qApp->removeEventFilter(this);
      if (PortalRunning()) {
        asked_.waitForFinished();
        Answered();
      }
    }
    return false;
  }

 private:
  bool PortalRunning() {
    running_.waitForFinished();
    const QDBusPendingReply<bool> reply = running_;
    return !reply.isError() && reply.value();
  }

  void Answered() {
    if (std::exchange(answered_, true)) return;
    qApp->removeEventFilter(this);
    const QDBusPendingReply<QVariant> reply = asked_;
    if (!reply.isError()) {
      FromPortal(Portals(reply.value()));
    } else if (reply.error().name() == "org.freedesktop.DBus.Error.NoReply") {
      auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(read_), this);
      connect(watcher, &QDBusPendingCallWatcher::finished, this,
              [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QVariant> later = *call;
                if (!later.isError()) FromPortal(Portals(later.value()));
              });
    }
  }

  std::function<void(Preference)> changed_;
  const QString startingTheme_;
  Preference portal_ = Preference::None;
  Preference told_ = Preference::None;  // as the program started: the desktop's own colours
  QDBusConnection bus_{QString()};
  QDBusMessage read_;
  QDBusPendingCall running_ = QDBusPendingCall::fromCompletedCall(QDBusMessage());
  QDBusPendingCall asked_ = QDBusPendingCall::fromCompletedCall(QDBusMessage());
  bool answered_ = false;
};

}  // namespace

void Follow(QObject* context, std::function<void(Preference)> changed) {
  auto* listener = new Listener(context, std::move(changed));
  listener->Tell();
  x11::WatchSettings(listener, [listener] { listener->Tell(); });
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  bus.connect(kService, kPath, kInterface, "SettingChanged", listener,
              SLOT(SettingChanged(QDBusMessage)));

  QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Read");
  read << QString(kNamespace) << QString(kKey);
  listener->Ask(bus, read);
}

}  // namespace color_scheme

#include "color_scheme.moc"
