// Legible in light and in dark: in a picture of each window, every text stands out from its
// background by 4.5:1 and the outline of every check box, option circle, text box and the list by
// 3:1, with the controls as the program starts, all enabled, and all disabled (as while the
// About window shows), in our light and dark palettes and in desktops' own.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QtMath>
#include <functional>

#include "driver.h"
#include "gui/colours.h"
#include "gui/look.h"
#include "gui/muunin.h"
#include "gui/tiedot.h"

using color_scheme::Preference;

namespace {

// A desktop's palette as Qt's platform theme hands it over: the window and its text, the text
// boxes, the buttons, the selection, and the disabled text as the desktop draws it.
struct Desktop {
  QColor window, text, base, button, highlight, highlightedText, disabledText;
};

QPalette PaletteOf(const Desktop& desktop) {
  QPalette palette(desktop.button, desktop.window);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, desktop.text);
  palette.setColor(QPalette::Base, desktop.base);
  palette.setColor(QPalette::Highlight, desktop.highlight);
  palette.setColor(QPalette::HighlightedText, desktop.highlightedText);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, desktop.disabledText);
  return palette;
}

// Qt's own light palette (Fusion's), KDE's Breeze and Breeze Dark, and Windows' dark mode.
const Desktop kFusion{"#efefef", "#000000", "#ffffff", "#efefef", "#308cc6", "#ffffff", "#bebebe"};
const Desktop kBreeze{"#eff0f1", "#232627", "#fcfcfc", "#eff0f1", "#3daee9", "#fcfcfc", "#a0a2a3"};
const Desktop kBreezeDark{"#31363b", "#eff0f1", "#232629", "#31363b",
                          "#3daee9", "#eff0f1", "#6e7175"};
const Desktop kWindowsDark{"#1e1e1e", "#ffffff", "#2d2d2d", "#3c3c3c",
                           "#0078d4", "#ffffff", "#6d6d6d"};

QColor Pixel(const QImage& image, QPoint at) {
  return image.pixelColor(qBound(0, at.x(), image.width() - 1),
                          qBound(0, at.y(), image.height() - 1));
}

// The rectangle of `area` (in `control`'s coordinates) in the picture of `window`.
QRect InPicture(const QWidget* window, const QWidget* control, const QRect& area, qreal scale) {
  const QPointF topLeft = QPointF(control->mapTo(window, area.topLeft())) * scale;
  return QRectF(topLeft, QSizeF(area.size()) * scale).toAlignedRect();
}

// The colour found most often in a rectangle: the background text is drawn on.
QColor Background(const QImage& image, const QRect& area) {
  QHash<QRgb, int> counts;
  QRgb commonest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb rgb = Pixel(image, {x, y}).rgb();
      if (++counts[rgb] > counts.value(commonest)) commonest = rgb;
    }
  return QColor(commonest);
}

// The highest contrast of any pixel in `area` against `background`.
double Strongest(const QImage& image, const QRect& area, const QColor& background) {
  double strongest = 1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      strongest = qMax(strongest, colours::Contrast(Pixel(image, {x, y}), background));
  return strongest;
}

// The text drawn in `area`, against the background around it.
double TextContrast(const QImage& image, const QRect& area) {
  return Strongest(image, area, Background(image, area));
}

// An outline's contrast with the background just outside it, at the middle of its left and top
// edges (the weaker of the two): the pixels within a logical pixel of each edge are looked at,
// as a line between whole pixels is smoothed over two.
double OutlineContrast(const QImage& image, const QRect& box, qreal scale) {
  const int reach = qCeil(scale);
  const int gap = qCeil(2 * scale);
  const QPoint left(box.left(), box.center().y()), top(box.center().x(), box.top());
  const double atLeft = Strongest(image, QRect(left.x() - reach, left.y(), 2 * reach + 1, 1),
                                  Pixel(image, left - QPoint(gap, 0)));
  const double atTop = Strongest(image, QRect(top.x(), top.y() - reach, 1, 2 * reach + 1),
                                 Pixel(image, top - QPoint(0, gap)));
  return qMin(atLeft, atTop);
}

QRect StyleRect(const QAbstractButton* button, QStyle::SubElement element) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  return button->style()->subElementRect(element, &option, button);
}

// Every text and outline of a window, each a failure message where it falls short.
QStringList Faint(QWidget* window) {
  QStringList faint;
  const qreal scale = window->devicePixelRatioF();
  const QImage image = window->grab().toImage();
  const auto text = [&](const QWidget* control, const QRect& area, const QString& what) {
    const double contrast = TextContrast(image, InPicture(window, control, area, scale));
    if (contrast < colours::kTextContrast)
      faint << QString("%1 %2 \"%3\": text %4:1")
                   .arg(control->objectName(), control->isEnabled() ? "enabled" : "disabled", what)
                   .arg(contrast, 0, 'f', 2);
  };
  const auto outline = [&](const QWidget* control, const QRect& area) {
    const double contrast = OutlineContrast(image, InPicture(window, control, area, scale), scale);
    if (contrast < colours::kOutlineContrast)
      faint << QString("%1 %2: outline %3:1")
                   .arg(control->objectName(), control->isEnabled() ? "enabled" : "disabled")
                   .arg(contrast, 0, 'f', 2);
  };
  for (const QLabel* label : window->findChildren<QLabel*>())
    if (!label->text().isEmpty() && label->isVisible())
      text(label, label->contentsRect(), label->text());
  for (const QPushButton* button : window->findChildren<QPushButton*>())
    text(button, button->rect().adjusted(3, 3, -3, -3), button->text());
  for (const QCheckBox* box : window->findChildren<QCheckBox*>()) {
    text(box, StyleRect(box, QStyle::SE_CheckBoxContents), box->text());
    outline(box, StyleRect(box, QStyle::SE_CheckBoxIndicator));
  }
  for (const QRadioButton* button : window->findChildren<QRadioButton*>()) {
    text(button, StyleRect(button, QStyle::SE_RadioButtonContents), button->text());
    outline(button, StyleRect(button, QStyle::SE_RadioButtonIndicator));
  }
  for (const QLineEdit* box : window->findChildren<QLineEdit*>()) {
    outline(box, box->rect());
    if (!box->text().isEmpty()) text(box, box->rect().adjusted(3, 3, -3, -3), box->text());
  }
  for (const QListWidget* list : window->findChildren<QListWidget*>()) {
    outline(list, list->rect());
    const QRect row = list->visualItemRect(list->item(0));
    text(list->viewport(), row, list->item(0)->text());
  }
  for (const QGroupBox* frame : window->findChildren<QGroupBox*>())
    text(frame, QRect(0, 0, frame->width(), frame->fontMetrics().height()), frame->title());
  return faint;
}

}  // namespace

class ColoursTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { look::UseFormStyle(); }

  void legibleEverywhere_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("dark");
    const auto row = [](const char* name, const Desktop& desktop, Preference preference,
                        bool dark) {
      QTest::newRow(name) << colours::ForWindows(PaletteOf(desktop), preference) << dark;
    };
    row("Qt's light", kFusion, Preference::None, false);
    row("Qt's light, dark preferred", kFusion, Preference::Dark, true);
    row("Breeze", kBreeze, Preference::None, false);
    row("Breeze Dark", kBreezeDark, Preference::None, true);
    row("Breeze Dark, light preferred", kBreezeDark, Preference::Light, false);
    row("Windows dark", kWindowsDark, Preference::Dark, true);
    // The colours this desktop gives the program, as it starts: dark where the test is told so
    // (Windows' apps set to dark, under Wine).
    QTest::newRow("this desktop") << QApplication::palette()
                                  << qEnvironmentVariableIsSet("TUOPORA_EXPECT_DARK");
  }

  void legibleEverywhere() {
    QFETCH(QPalette, palette);
    QFETCH(bool, dark);
    QCOMPARE(palette.color(QPalette::Window).lightness() < 128, dark);
    QApplication::setPalette(palette);

    Muunin window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, driver::kWindowWait));
    QStringList faint = Faint(&window);
    // Everything enabled: a drink chosen and its results shown, then the own drink's boxes.
    driver::Click(driver::Find<QCheckBox>(&window, "Valmis"));
    driver::Click(driver::Find<QRadioButton>(&window, "Mies"));
    driver::SelectRow(&window, 0);
    driver::Type(&window, "Paino", "80");
    driver::Type(&window, "JAika", "2");
    driver::Click(driver::Find<QPushButton>(&window, "Command1"));
    QVERIFY(!driver::Find<QLabel>(&window, "Promillet")->text().isEmpty());
    driver::Click(driver::Find<QCheckBox>(&window, "Oma"));
    faint << Faint(&window);
    // Everything disabled, as while the About window shows.
    window.setEnabled(false);
    faint << Faint(&window);

    Tiedot about(&window);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about, driver::kWindowWait));
    faint << Faint(&about);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join("\n")));
  }
};

QTEST_MAIN(ColoursTest)
#include "colours_test.moc"
