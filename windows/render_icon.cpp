// Build tool: renders the one SVG icon to the PNG sizes of the hicolor theme.
//   render_icon ICON.svg OUTPUT_DIR NAME SIZE...  ->  OUTPUT_DIR/SIZExSIZE/apps/NAME.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  // The program's own name counts as the first argument, so five is the least that includes one
  // size.
  if (args.size() < 5) {
    std::fputs("usage: render_icon ICON.svg OUTPUT_DIR NAME SIZE...\n", stderr);
    return 2;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    std::fprintf(stderr, "render_icon: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  for (qsizetype i = 4; i < args.size(); ++i) {
    const int size = args[i].toInt();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels; without this, whatever the drawing leaves
    // uncovered would show as garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    const QString folder = QString("%1/%2x%2/apps").arg(args[2]).arg(size);
    const QString file = QString("%1/%2.png").arg(folder, args[3]);
    // mkpath also succeeds when the folder is already there, so a repeated run writes over its
    // earlier icons. The first failure ends the run, and sizes already written stay.
    if (!QDir().mkpath(folder) || !image.save(file)) {
      std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
