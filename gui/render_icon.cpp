// Build tool: renders the one SVG icon to the PNG sizes of the hicolor theme, and the same
// pictures as one Windows icon file.
//   render_icon ICON.svg OUTPUT_DIR NAME SIZE...
//     ->  OUTPUT_DIR/SIZExSIZE/apps/NAME.png and OUTPUT_DIR/NAME.ico
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// An .ico file holding PNG pictures, as Windows reads them since Vista: a header, one directory
// entry per picture, then the pictures. Sizes up to 256 pixels; 256 is written as 0.
QByteArray IcoFile(const std::vector<std::pair<int, QByteArray>>& pngs) {
  QByteArray ico;
  const auto put = [&ico](quint32 value, int bytes) {  // little-endian
    for (int i = 0; i < bytes; ++i) ico.append(static_cast<char>(value >> (8 * i)));
  };
  put(0, 2);
  put(1, 2);  // an icon
  put(static_cast<quint32>(pngs.size()), 2);
  quint32 offset = 6 + 16 * static_cast<quint32>(pngs.size());
  for (const auto& [size, png] : pngs) {
    put(static_cast<quint32>(size % 256), 1);  // width and height
    put(static_cast<quint32>(size % 256), 1);
    put(0, 2);   // no palette, reserved
    put(1, 2);   // colour planes
    put(32, 2);  // bits per pixel
    put(static_cast<quint32>(png.size()), 4);
    put(offset, 4);
    offset += static_cast<quint32>(png.size());
  }
  for (const auto& entry : pngs) ico.append(entry.second);
  return ico;
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() < 5) {
    std::fputs("usage: render_icon ICON.svg OUTPUT_DIR NAME SIZE...\n", stderr);
    return 2;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    std::fprintf(stderr, "render_icon: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  std::vector<std::pair<int, QByteArray>> pngs;
  for (qsizetype i = 4; i < args.size(); ++i) {
    const int size = args[i].toInt();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    const QString folder = QString("%1/%2x%2/apps").arg(args[2]).arg(size);
    const QString file = QString("%1/%2.png").arg(folder, args[3]);
    if (!QDir().mkpath(folder) || !image.save(file)) {
      std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(file));
      return 1;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    if (size <= 256) pngs.emplace_back(size, png);
  }
  QFile ico(QString("%1/%2.ico").arg(args[2], args[3]));
  if (!ico.open(QIODevice::WriteOnly) || ico.write(IcoFile(pngs)) < 0) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(ico.fileName()));
    return 1;
  }
  return 0;
}
