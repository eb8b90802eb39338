#include "gui/look.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QtMath>
#include <cmath>

#include "desktop/font_families.h"

namespace look {

namespace {

bool PreferredFamilyInstalled() {
  static const bool installed = [] {
    QFont font;
    font.setFamilies(font_families::Preferred());
    return font_families::Preferred().contains(QFontInfo(font).family());
  }();
  return installed;
}

// Substitutes differ most in line height (Noto Sans and Nimbus Sans are a third taller) and in
// width (DejaVu Sans is a third wider), so both are measured rather than assumed.
void FitSubstitute(QFont& font) {
  const int pixels = font.pixelSize();
  while (font.pixelSize() > 1 && QFontMetricsF(font).height() > kLineEms * pixels)
    font.setPixelSize(font.pixelSize() - 1);

  const double room = (font.bold() ? kSampleEmsBold : kSampleEms) * pixels;
  const auto width = [&font] { return QFontMetricsF(font).horizontalAdvance(kWidthSample); };
  if (width() <= room) return;
  // Qt picks a condensed face where the family has one and stretches synthetically otherwise, so
  // the width is not quite proportional to the stretch: it is checked after each step.
  int stretch = static_cast<int>(std::floor(100 * room / width()));
  font.setStretch(stretch);
  while (width() > room && stretch > 1) font.setStretch(--stretch);
}

}  // namespace

QFont Font(double points, bool bold) {
  QFont font;
  font.setFamilies(font_families::Preferred());
  font.setPixelSize(qRound(points * 96.0 / 72.0));
  font.setBold(bold);
  if (!PreferredFamilyInstalled()) FitSubstitute(font);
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
  font_families::UseLayoutLineMetrics();
  QApplication::setStyle(new FormStyle);
}

namespace {

// Paints what the area's own frame paints, and nothing else: what lies inside shows through. It
// lies above the area as a sibling, so that whatever the area stacks inside itself lies below it.
class Outline : public QWidget {
 public:
  explicit Outline(QFrame* area) : QWidget(area->parentWidget()), area_(area) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(area->geometry());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStyleOptionFrame option;
    option.initFrom(area_);
    option.rect = rect();
    option.frameShape = area_->frameShape();
    option.lineWidth = area_->lineWidth();
    option.midLineWidth = area_->midLineWidth();
    option.state |=
        area_->frameShadow() == QFrame::Sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    QPainter painter(this);
    area_->style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, area_);
  }

 private:
  QFrame* area_;
};

}  // namespace

void KeepOutlineOnTop(QFrame* area) {
  new Outline(area);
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
