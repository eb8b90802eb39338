/*
 * Install registers Factory, through which Qt obtains the accessible interface of an object.
 * MarkResult and Announce leave a property or an object name on ordinary widgets, and Factory
 * picks its interface by these. Qt keeps an interface once made, so a label has to be marked
 * before its interface is first requested.
 */
#include "gui/screen_reader.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace screen_reader {

namespace {

constexpr char kResultProperty[] = "tuopora_result";
constexpr char kNoticeName[] = "tuopora_notice";

class ResultLabel : public QAccessibleWidget {
 public:
  explicit ResultLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  // Replaces the name alone; the description set by MarkResult still comes from the base class.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

// Qt asks with each class name of the object in turn, most derived first.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("Muunin"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  if (className == QLatin1String("Tiedot"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
  if (className == QLatin1String("QLabel") && object->property(kResultProperty).toBool())
    return new ResultLabel(static_cast<QLabel*>(object));
  // Classes derived from QWidget also arrive here under this name, so the object name singles out
  // the notice.
  if (className == QLatin1String("QWidget") && object->objectName() == QLatin1String(kNoticeName))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  // Null lets Qt try the next class name and then its own defaults.
  return nullptr;
}

}  // namespace

void Install() {
  QAccessible::installFactory(Factory);
}

void MarkResult(QLabel* label, const QString& caption, const QString& note) {
  label->setProperty(kResultProperty, true);
  label->setAccessibleDescription(caption + ". " + note);
}

void Announce(QWidget* window, const QString& text) {
  if (!QAccessible::isActive()) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessibleAnnouncementEvent announcement(window, text);
  QAccessible::updateAccessibility(&announcement);
#else
  // Never drawn: it exists for screen readers, which speak a notification as it shows.
  auto* notice = window->findChild<QWidget*>(kNoticeName, Qt::FindDirectChildrenOnly);
  // Made once per window, which owns it as parent; later announcements reuse it.
  if (notice == nullptr) {
    notice = new QWidget(window);
    notice->setObjectName(kNoticeName);
    notice->hide();
  }
  // Set before the event, so that a reader answering it finds the new text.
  notice->setAccessibleName(text);
  QAccessibleEvent shown(notice, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
#endif
}

}  // namespace screen_reader
