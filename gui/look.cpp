#include "gui/look.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QVersionNumber>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "desktop/font_families.h"
#include "gui/colours.h"

namespace look {

namespace {

// Asked of the font database, which the program has loaded by now: resolving a font instead
// would load a face at a size the windows never use (about 2.5 ms as the program starts).
bool PreferredFamilyInstalled() {
  static const bool installed = [] {
    const QStringList families = font_families::Preferred();
    return std::any_of(families.begin(), families.end(), QFontDatabase::hasFamily);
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

// As PNG by name, as all the pictures the program reads are: left to find the format itself, Qt
// would first load each of its image plugins to ask whether it reads the file (1.5 ms as the
// program starts).
QPixmap ReadPng(const QString& name) {
  QImageReader png(name, "png");
  png.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(png.read());
}

// A frame's outline as Fusion draws it, from Fusion's own picture, which Fusion would read by
// file name. Before Qt 6.8 the outline starts below the frame's caption (every frame of the forms
// has one), which Fusion measures.
void DrawFrameOutline(const QStyle* fusion, const QStyleOption& option, QPainter* painter) {
  static const QPixmap picture =
      ReadPng(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
  constexpr int kFusionCaptionGap = 3;
  QRect outline = option.rect;
  if (QLibraryInfo::version() < QVersionNumber(6, 8)) {
    outline.setTop(outline.top() + kFusionCaptionGap +
                   std::max(fusion->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight),
                            option.fontMetrics.height()));
  }
  qDrawBorderPixmap(painter, outline, QMargins(6, 6, 6, 6), picture);
}

QColor OutlineOf(const QStyleOption& option) {
  return colours::Outline(option.palette, option.palette.currentColorGroup());
}

// A text box's outline shows the keyboard's focus in the highlight colour, where that stands out.
void DrawOutline(const QStyleOption& option, QPainter* painter) {
  QColor outline = OutlineOf(option);
  const QColor highlight = option.palette.color(QPalette::Highlight);
  if (option.state & QStyle::State_HasFocus &&
      colours::Contrast(highlight, option.palette.color(QPalette::Window)) >=
          colours::kOutlineContrast)
    outline = highlight;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(outline);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

// Filled as a text box, darkened while pressed.
QColor IndicatorFill(const QStyleOption& option) {
  const QColor base = option.palette.color(QPalette::Base);
  if (!(option.state & QStyle::State_Sunken)) return base;
  const QColor text = option.palette.color(QPalette::Text);
  return QColor::fromRgbF(base.redF() + 0.2 * (text.redF() - base.redF()),
                          base.greenF() + 0.2 * (text.greenF() - base.greenF()),
                          base.blueF() + 0.2 * (text.blueF() - base.blueF()));
}

void DrawCheckBox(const QStyleOption& option, QPainter* painter) {
  const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(OutlineOf(option));
  painter->setBrush(IndicatorFill(option));
  painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QColor mark = option.palette.color(QPalette::Text);
  if (option.state & QStyle::State_On) {
    const double w = box.width();
    painter->setPen(QPen(mark, w / 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {box.topLeft() + QPointF(0.22 * w, 0.5 * w),
                            box.topLeft() + QPointF(0.42 * w, 0.7 * w),
                            box.topLeft() + QPointF(0.78 * w, 0.28 * w)};
    painter->drawPolyline(tick, 3);
  } else if (option.state & QStyle::State_NoChange) {
    painter->fillRect(box.adjusted(3, 3, -3, -3), mark);
  }
  painter->restore();
}

void DrawOptionCircle(const QStyleOption& option, QPainter* painter) {
  const QRectF circle = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  // Half a pixel wider than the square's line: smoothed, a thinner circle is paler than its colour.
  painter->setPen(QPen(OutlineOf(option), 1.5));
  painter->setBrush(IndicatorFill(option));
  painter->drawEllipse(circle.adjusted(0.25, 0.25, -0.25, -0.25));
  if (option.state & QStyle::State_On) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(option.palette.color(QPalette::Text));
    const double dot = circle.width() * 0.3;
    painter->drawEllipse(circle.center(), dot, dot);
  }
  painter->restore();
}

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

  // The desktop's palette, whenever Qt makes the application's: light or dark as the desktop
  // prefers, with legible text.
  using QProxyStyle::polish;
  void polish(QPalette& palette) override {
    QProxyStyle::polish(palette);
    palette = colours::ForWindows(palette, colours::Preferred());
  }

  // The outlines of the check boxes, option circles, text boxes and list, in a colour that stands
  // out from the background whatever the palette; Fusion's own are faint.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_IndicatorCheckBox:
        DrawCheckBox(*option, painter);
        return;
      case PE_IndicatorRadioButton:
        DrawOptionCircle(*option, painter);
        return;
      case PE_PanelLineEdit:
        painter->fillRect(option->rect, option->palette.base());
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            frame && frame->lineWidth > 0)
          drawPrimitive(PE_FrameLineEdit, option, painter, widget);
        return;
      case PE_FrameLineEdit:
      case PE_Frame:
        DrawOutline(*option, painter);
        return;
      case PE_FrameGroupBox:
        DrawFrameOutline(baseStyle(), *option, painter);
        return;
      default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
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
  colours::FollowDesktop();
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

// Only the sizes a window icon needs, decoded once.
QIcon BottleIcon() {
  static const QIcon icon = [] {
    QIcon sizes;
    for (int size : {16, 32, 48, 64})
      sizes.addPixmap(ReadPng(QString(":/icon/%1x%1/apps/" TUOPORA_APP_ID ".png").arg(size)));
    return sizes;
  }();
  return icon;
}

}  // namespace look
