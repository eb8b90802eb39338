// What a person sees before touching anything: every caption fits its box in the font its
// control really uses, and the icon is the brown bottle with the red label.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <QtMath>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "desktop/font_families.h"
#include "driver.h"
#include "gui/look.h"
#include "gui/muunin.h"
#include "gui/tiedot.h"

namespace {

// The room a button-like control leaves for its caption, as the style lays it out.
QRect CaptionRoom(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QStyle::SubElement element = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(button)) element = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(button)) element = QStyle::SE_RadioButtonContents;
  return button->style()->subElementRect(element, &option, button);
}

void ExpectCaptionsFit(const QWidget* window) {
  int checked = 0;
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    const QSize text = label->fontMetrics().size(Qt::TextSingleLine, label->text());
    const QRect room = label->contentsRect();
    QVERIFY2(text.width() <= room.width() && text.height() <= room.height(),
             qPrintable(QString("%1 \"%2\": text %3x%4 in %5x%6")
                            .arg(label->objectName(), label->text())
                            .arg(text.width())
                            .arg(text.height())
                            .arg(room.width())
                            .arg(room.height())));
    ++checked;
  }
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    const QSize text = button->fontMetrics().size(Qt::TextSingleLine, button->text());
    const QRect room = CaptionRoom(button);
    QVERIFY2(text.width() <= room.width() && text.height() <= button->height(),
             qPrintable(QString("%1 \"%2\": text %3x%4 in %5x%6")
                            .arg(button->objectName(), button->text())
                            .arg(text.width())
                            .arg(text.height())
                            .arg(room.width())
                            .arg(button->height())));
    QVERIFY2(room.left() >= 0 && room.right() < button->width(), qPrintable(button->objectName()));
    ++checked;
  }
  // A frame's caption sits above what the frame holds.
  for (const QGroupBox* frame : window->findChildren<QGroupBox*>()) {
    int contentsTop = frame->height();
    for (const QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      contentsTop = std::min(contentsTop, child->y());
    const QSize text = frame->fontMetrics().size(Qt::TextSingleLine, frame->title());
    QVERIFY2(text.width() < frame->width() && text.height() <= contentsTop,
             qPrintable(QString("%1 \"%2\": text %3x%4 in %5x%6")
                            .arg(frame->objectName(), frame->title())
                            .arg(text.width())
                            .arg(text.height())
                            .arg(frame->width())
                            .arg(contentsTop)));
    ++checked;
  }
  for (const QListWidget* list : window->findChildren<QListWidget*>()) {
    for (int row = 0; row < list->count(); ++row) {
      const QListWidgetItem* item = list->item(row);
      const QSize text = list->fontMetrics().size(Qt::TextSingleLine, item->text());
      const QRect room = list->visualItemRect(item);
      QVERIFY2(text.width() <= list->viewport()->width() && text.height() <= room.height(),
               qPrintable(QString("row \"%1\": text %2x%3 in %4x%5")
                              .arg(item->text())
                              .arg(text.width())
                              .arg(text.height())
                              .arg(list->viewport()->width())
                              .arg(room.height())));
      ++checked;
    }
  }
  QVERIFY(checked > 0);
}

// The family a test row made the only stand-in for the preferred one, or none.
QString SubstituteFamily() {
  return qEnvironmentVariable("TUOPORA_SUBSTITUTE_FAMILY");
}

// The side of a control's outline that is not drawn whole in a picture of its window, or nothing:
// a side is whole where a line of pixels within a logical pixel of its edge (the outline's width,
// rounded up) is drawn in the outline's colour along all but its corners.
QString OutlineGap(const QImage& image, qreal scale, const QWidget* window,
                   const QWidget* control) {
  const QRect pixels =
      QRectF(QPointF(control->mapTo(window, QPoint(0, 0))) * scale, QSizeF(control->size()) * scale)
          .toAlignedRect();
  // Drawn between whole pixels, a line is smoothed into lighter ones: a pixel counts where it is
  // at least half as far from the background outside as the outline's own colour is.
  const int outline = qGray(image.pixel(pixels.left(), pixels.center().y()));
  const int background = qGray(image.pixel(pixels.left() - qCeil(2 * scale), pixels.center().y()));
  const int corner = qCeil(3 * scale);
  const auto lineWhole = [&](bool across, int at) {
    const int from = (across ? pixels.left() : pixels.top()) + corner;
    const int to = (across ? pixels.right() : pixels.bottom()) - corner;
    for (int i = from; i <= to; ++i) {
      const int grey = qGray(across ? image.pixel(i, at) : image.pixel(at, i));
      if (2 * std::abs(grey - background) < std::abs(outline - background)) return false;
    }
    return true;
  };
  const auto sideWhole = [&](bool across, int outer, int inward) {
    for (int line = 0; line <= qCeil(scale); ++line)
      if (lineWhole(across, outer + line * inward)) return true;
    return false;
  };
  if (!sideWhole(true, pixels.top(), 1)) return "top";
  if (!sideWhole(true, pixels.bottom(), -1)) return "bottom";
  if (!sideWhole(false, pixels.left(), 1)) return "left";
  if (!sideWhole(false, pixels.right(), -1)) return "right";
  return {};
}

struct FormFont {
  double points;
  bool bold;
};
constexpr FormFont kFormFonts[] = {{8.25, false}, {8.25, true}, {9.75, true}, {12, true}};

int NominalPixels(FormFont form) {
  return qRound(form.points * 96 / 72);
}

}  // namespace

class LookTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { look::UseFormStyle(); }

  void mainWindowCaptionsFit() {
    Muunin window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, driver::kWindowWait));
    ExpectCaptionsFit(&window);
    QCOMPARE(window.size(), QSize(441, 289));
  }

  void aboutWindowCaptionsFit() {
    QWidget owner;
    Tiedot about(&owner);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about, driver::kWindowWait));
    ExpectCaptionsFit(&about);
    QCOMPARE(about.size(), QSize(153, 160));
  }

  // The drinks list's and the text boxes' outlines are drawn on all four sides at the screen's
  // scale. The list's viewport and scroll bar lie inside it, and at 1.25 and 1.75 they were once
  // drawn over its bottom line.
  void outlinesDrawnWhole() {
    Muunin window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, driver::kWindowWait));
    driver::Click(driver::Find<QCheckBox>(
        &window, "Valmis"));  // the list and its count enabled, the rest not
    const QImage image = window.grab().toImage();
    QCOMPARE(image.width(), qRound(window.width() * window.devicePixelRatioF()));
    QList<QWidget*> outlined{driver::Find<QWidget>(&window, "List1")};
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) outlined << box;
    for (const QWidget* control : outlined) {
      const QString gap = OutlineGap(image, window.devicePixelRatioF(), &window, control);
      QVERIFY2(gap.isEmpty(), qPrintable(control->objectName() + ": no whole " + gap + " edge"));
    }
  }

  // Each frame's outline is drawn as Fusion draws it, where Fusion draws it: the form's style
  // draws it from Fusion's own picture.
  void frameOutlinesAsFusionDrawsThem() {
    Muunin window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, driver::kWindowWait));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const QList<QGroupBox*> frames = window.findChildren<QGroupBox*>();
    QVERIFY(!frames.isEmpty());
    for (const QGroupBox* frame : frames) {
      QStyleOptionFrame option;
      option.initFrom(frame);
      const auto drawn = [&option, frame](const QStyle* style) {
        QImage image(frame->size() * frame->devicePixelRatio(),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(frame->devicePixelRatio());
        image.fill(Qt::transparent);
        QPainter painter(&image);
        style->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, frame);
        return image;
      };
      QVERIFY2(drawn(frame->style()) == drawn(fusion.get()), qPrintable(frame->objectName()));
    }
  }

  // The main window is made while the form's font is the application's; message boxes and
  // tooltips, made later, are in the desktop's font again.
  void desktopsFontKeptForWhatFollows() {
    const QFont before = QGuiApplication::font();
    QFont desktops = before;
    desktops.setPointSize(desktops.pointSize() + 3);  // told apart from any form font
    QGuiApplication::setFont(desktops);
    {
      Muunin window;
      QCOMPARE(window.findChild<QLineEdit*>("Paino")->font(), look::OrdinaryFont());
    }
    const QFont after = QGuiApplication::font();
    QGuiApplication::setFont(before);
    QCOMPARE(after, desktops);
  }

  void fontsAreTheFormsSizes() {
    if (!SubstituteFamily().isEmpty()) QSKIP("the preferred family is hidden in this row");
    // The family really is there, not a substitute the font system picked. Wine has no
    // Microsoft Sans Serif: there the substitute's rules hold instead.
    const QString family = QFontInfo(look::OrdinaryFont()).family();
#ifdef Q_OS_WIN
    if (!font_families::Preferred().contains(family)) QSKIP("no preferred family here (Wine)");
#endif
    QVERIFY2(font_families::Preferred().contains(family), qPrintable(family));
    Muunin window;
    QCOMPARE(window.findChild<QGroupBox*>("Frame1")->font().pixelSize(), 16);
    QVERIFY(window.findChild<QGroupBox*>("Frame1")->font().bold());
    QCOMPARE(window.findChild<QPushButton*>("Command1")->font().pixelSize(), 11);
    QVERIFY(window.findChild<QPushButton*>("Command1")->font().bold());
    QCOMPARE(window.findChild<QLabel*>("Label6")->font().pixelSize(), 11);
    QVERIFY(!window.findChild<QLabel*>("Label6")->font().bold());
    // A substitute is fitted to the room the narrow family takes: that room must be measured.
    if (family != "Liberation Sans Narrow") return;
    for (const FormFont form : kFormFonts) {
      const QFontMetricsF metrics(look::Font(form.points, form.bold));
      const double pixels = NominalPixels(form);
      const double ems = metrics.horizontalAdvance(look::kWidthSample) / pixels;
      QVERIFY2(qAbs(ems - (form.bold ? look::kSampleEmsBold : look::kSampleEms)) < 0.03,
               qPrintable(QString("%1 ems at %2 px").arg(ems).arg(pixels)));
      QVERIFY(metrics.height() <= look::kLineEms * pixels);
      QVERIFY(metrics.height() > (look::kLineEms - 0.01) * pixels);
    }
  }

  // In the substitute's rows: that family is the one used, it takes no more room than the
  // preferred family, and it is made no smaller, and condensed no further, than that needs.
  void substituteTakesTheFormsRoom() {
    const QString family = SubstituteFamily();
    if (family.isEmpty() &&
        font_families::Preferred().contains(QFontInfo(look::OrdinaryFont()).family()))
      QSKIP("the preferred family is installed in this row");
    for (const FormFont form : kFormFonts) {
      const QFont font = look::Font(form.points, form.bold);
      // Qt names the foundry too where two foundries make a family: "Nimbus Sans [urw]".
      if (!family.isEmpty()) QCOMPARE(QFontInfo(font).family().section(" [", 0, 0), family);
      const int pixels = NominalPixels(form);
      const double room = (form.bold ? look::kSampleEmsBold : look::kSampleEms) * pixels;
      const QFontMetricsF metrics(font);
      const QString where = QString("%1 px%2: %3 px, stretch %4")
                                .arg(pixels)
                                .arg(form.bold ? " bold" : "")
                                .arg(font.pixelSize())
                                .arg(font.stretch());
      QVERIFY2(metrics.height() <= look::kLineEms * pixels, qPrintable(where));
      QVERIFY2(metrics.horizontalAdvance(look::kWidthSample) <= room, qPrintable(where));
      if (font.pixelSize() < pixels) {
        QFont larger = font;
        larger.setPixelSize(font.pixelSize() + 1);
        QVERIFY2(QFontMetricsF(larger).height() > look::kLineEms * pixels, qPrintable(where));
      }
      // Condensed, it is at most a couple of steps narrower than the room allows: the first
      // stretch tried is estimated from a width not quite proportional to it.
      if (font.stretch() > 0 && font.stretch() < 100) {
        QFont wider = font;
        wider.setStretch(font.stretch() + 3);
        QVERIFY2(QFontMetricsF(wider).horizontalAdvance(look::kWidthSample) > room,
                 qPrintable(where));
      }
    }
  }

  void iconIsABrownBottleWithARedLabel() {
    // The 32-pixel picture the windows show, rendered from the SVG when building.
    const QIcon icon = look::BottleIcon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    const QImage image =
        icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
      QCOMPARE(qAlpha(image.pixel(corner)), 0);
    int brown = 0, red = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.alpha() < 255) continue;
        const int hue = c.hsvHue();
        if (hue >= 15 && hue <= 40 && c.value() < 170 && c.saturation() > 120) ++brown;
        if ((hue <= 5 || hue >= 350) && c.value() > 180 && c.saturation() > 180) ++red;
      }
    }
    QVERIFY2(brown > 60, qPrintable(QString("brown pixels: %1").arg(brown)));
    QVERIFY2(red > 30, qPrintable(QString("red pixels: %1").arg(red)));
  }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
