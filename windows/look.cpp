#include "look.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QtMath>
#include <cmath>

namespace look {

namespace {

// A line of the form's tightest captions, and its width in the preferred family in ems, regular
// and bold: the room the captions were fitted to.
constexpr char kWidthSample[] =
    "Juontiaika h Palaminen h Sukupuoli Kappaleita Pulloina III apu@example.org";
constexpr double kSampleEms = 28.07;
constexpr double kSampleEmsBold = 30.02;

bool PreferredFamilyInstalled() {
  static const bool installed = QFontInfo(QFont(kFamily)).family() == kFamily;
  return installed;
}

// Without the preferred family the font system substitutes another, mostly a wider one, which
// would clip captions: it is condensed until the line of captions is no wider than it was.
void CondenseToFit(QFont& font) {
  const double room = (font.bold() ? kSampleEmsBold : kSampleEms) * font.pixelSize();
  const double width = QFontMetricsF(font).horizontalAdvance(kWidthSample);
  if (width > room) font.setStretch(static_cast<int>(std::floor(100 * room / width)));
}

}  // namespace

QFont Font(double points, bool bold) {
  QFont font(kFamily);
  font.setPixelSize(qRound(points * 96.0 / 72.0));
  font.setBold(bold);
  if (!PreferredFamilyInstalled()) CondenseToFit(font);
  return font;
}

namespace {

class FormStyle : public QProxyStyle {
 public:
  FormStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return Pixels(195);
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

  // A message box's lone "OK" is a word, not a picture.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

void UseFormStyle() {
  QApplication::setStyle(new FormStyle);
}

// Qt decodes an icon's files as they are added: only the sizes a window icon needs, and once.
QIcon BottleIcon() {
  static const QIcon icon = [] {
    QIcon sizes;
    for (int size : {16, 32, 48, 64})
      sizes.addFile(QString(":/icon/%1x%1/apps/" TUOPORA_APP_ID ".png").arg(size),
                    QSize(size, size));
    return sizes;
  }();
  return icon;
}

}  // namespace look
