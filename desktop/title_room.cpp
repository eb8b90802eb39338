#include "desktop/title_room.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

namespace title_room {

namespace {

// Desktops draw titles in their own font, which the program cannot ask for: bold or not, it is
// seldom under 11 points (Plasma's, GNOME's and Xfce's are 10 to 11).
QFont TitleFont() {
  QFont font = QApplication::font();
  font.setBold(true);
  if (font.pointSizeF() > 0 && font.pointSizeF() < 11) font.setPointSizeF(11);
  if (font.pixelSize() > 0 && font.pixelSize() < 15) font.setPixelSize(15);
  return font;
}

}  // namespace

void Make(QMessageBox& box) {
  const QFontMetrics metrics(TitleFont());
  // KWin adds " <2>" to a title that another window already has, as a message box's has.
  const int title = metrics.horizontalAdvance(box.windowTitle() + QStringLiteral(" <2>"));
  const int width = title + 8 * metrics.height();
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace title_room
