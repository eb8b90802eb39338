// What a person sees before touching anything: every caption fits its box in the font its
// control really uses, and the icon is the brown bottle with the red label.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include "look.h"
#include "muunin.h"
#include "tiedot.h"

namespace {

// The room a button-like control leaves for its caption, as the style lays it out.
QRect CaptionRoom(const QAbstractButton* button) {
  // initFrom copies the button's rectangle, font metrics and state but not its caption, which is
  // set by hand. The rectangle returned is in the button's own coordinates.
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QStyle::SubElement element = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(button)) element = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(button)) element = QStyle::SE_RadioButtonContents;
  return button->style()->subElementRect(element, &option, button);
}

// The window must already be shown, so that its children have their final sizes. A failed check
// returns from this function only: the failure is recorded and the calling test goes on to its
// next line.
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
    // Width is held to the room the style leaves, height only to the whole button.
    QVERIFY2(text.width() <= room.width() && text.height() <= button->height(),
             qPrintable(QString("%1 \"%2\": text %3x%4 in %5x%6")
                            .arg(button->objectName(), button->text())
                            .arg(text.width())
                            .arg(text.height())
                            .arg(room.width())
                            .arg(button->height())));
    // Backs up the check above, which a room reaching past the button's edges could pass wrongly.
    // right() is the last pixel inside, so a button 75 wide allows at most 74.
    QVERIFY2(room.left() >= 0 && room.right() < button->width(), qPrintable(button->objectName()));
    ++checked;
  }
  for (const QGroupBox* frame : window->findChildren<QGroupBox*>()) {
    QVERIFY(frame->fontMetrics().horizontalAdvance(frame->title()) < frame->width());
    ++checked;
  }
  // Without this, a window in which nothing was found would pass.
  QVERIFY(checked > 0);
}

}  // namespace

class LookTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { look::UseFormStyle(); }

  void mainWindowCaptionsFit() {
    Muunin window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ExpectCaptionsFit(&window);
    QCOMPARE(window.size(), QSize(441, 289));
  }

  void aboutWindowCaptionsFit() {
    QWidget owner;
    // Declared after its owner and so destroyed first; the other way round, an owner that is its
    // Qt parent would delete an object on the stack.
    Tiedot about(&owner);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    ExpectCaptionsFit(&about);
    QCOMPARE(about.size(), QSize(153, 160));
  }

  void fontsAreTheFormsSizes() {
    Muunin window;
    // pixelSize() gives -1 for a font set in points, so the size must have been set in pixels.
    QCOMPARE(window.findChild<QGroupBox*>("Frame1")->font().pixelSize(), 16);
    QVERIFY(window.findChild<QGroupBox*>("Frame1")->font().bold());
    QCOMPARE(window.findChild<QPushButton*>("Command1")->font().pixelSize(), 11);
    QVERIFY(window.findChild<QPushButton*>("Command1")->font().bold());
    QCOMPARE(window.findChild<QLabel*>("Label6")->font().pixelSize(), 11);
    QVERIFY(!window.findChild<QLabel*>("Label6")->font().bold());
    // The family really is there, not a substitute the font system picked; or, where the test
    // hid it from the font system, a substitute is used.
    const bool hidden = qEnvironmentVariableIsSet("TUOPORA_PREFERRED_FONT_HIDDEN");
    // QFontInfo tells the font really used, where QFont would repeat the family asked for.
    // Comparing with !hidden fails both ways: on a substitute where the family should be there,
    // and on the family where it was hidden.
    QCOMPARE(QFontInfo(look::OrdinaryFont()).family() == look::kFamily, !hidden);
  }

  void iconIsABrownBottleWithARedLabel() {
    // The 32-pixel picture the windows show, rendered from the SVG when building.
    const QIcon icon = look::BottleIcon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // The loops below rely on this size for their bounds.
    QCOMPARE(image.size(), QSize(32, 32));
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
      QCOMPARE(qAlpha(image.pixel(corner)), 0);
    int brown = 0, red = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.alpha() < 255) continue;
        const int hue = c.hsvHue();
        // Brown is a dark, strong orange: red 120, green 60, blue 20 has hue 24, value 120 and
        // saturation 212, and counts.
        if (hue >= 15 && hue <= 40 && c.value() < 170 && c.saturation() > 120) ++brown;
        // Red lies on both sides of hue 0, hence two ranges. Grey has hue -1, which passes the
        // first, but its saturation of 0 keeps it out.
        if ((hue <= 5 || hue >= 350) && c.value() > 180 && c.saturation() > 180) ++red;
      }
    }
    QVERIFY2(brown > 60, qPrintable(QString("brown pixels: %1").arg(brown)));
    QVERIFY2(red > 30, qPrintable(QString("red pixels: %1").arg(red)));
  }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
