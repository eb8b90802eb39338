// The desktop portal's "org.freedesktop.appearance" "color-scheme": 0 no preference, 1 dark,
// 2 light. GNOME keeps it from its Style setting, KDE Plasma from its colour scheme. The portal
// is asked without waiting, so that a desktop whose portal must first be started does not hold
// up the first frame; its news of a change comes as a signal.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <utility>

#include "desktop/color_scheme.h"

namespace color_scheme {

namespace {

const char kService[] = "org.freedesktop.portal.Desktop";
const char kPath[] = "/org/freedesktop/portal/desktop";
const char kInterface[] = "org.freedesktop.portal.Settings";
const char kNamespace[] = "org.freedesktop.appearance";
const char kKey[] = "color-scheme";

// "Read" wraps its value in a variant, which older portals wrap in another.
QVariant Unwrapped(QVariant value) {
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  return value;
}

Preference FromPortal(const QVariant& value) {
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
      : QObject(context), changed_(std::move(changed)) {}

  void Tell(Preference preference) {
    if (preference == told_) return;
    told_ = preference;
    changed_(preference);
  }

 public slots:
  // The whole message: the namespace, the key and the value.
  void SettingChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() == 3 && arguments[0] == kNamespace && arguments[1] == kKey)
      Tell(FromPortal(arguments[2]));
  }

 private:
  std::function<void(Preference)> changed_;
  Preference told_ = Preference::None;  // as the program started: the desktop's own colours
};

}  // namespace

void Follow(QObject* context, std::function<void(Preference)> changed) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  auto* listener = new Listener(context, std::move(changed));
  bus.connect(kService, kPath, kInterface, "SettingChanged", listener,
              SLOT(SettingChanged(QDBusMessage)));

  QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Read");
  read << QString(kNamespace) << QString(kKey);
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), listener);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, listener,
                   [listener](QDBusPendingCallWatcher* call) {
                     const QDBusPendingReply<QVariant> reply = *call;
                     if (!reply.isError()) listener->Tell(FromPortal(reply.value()));
                     call->deleteLater();
                   });
}

}  // namespace color_scheme

#include "color_scheme.moc"
