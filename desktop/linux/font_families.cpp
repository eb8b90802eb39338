#include "desktop/font_families.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QFontDatabase>
#include <QtEndian>
#include <future>

namespace font_families {

QStringList Preferred() {
  return {"Liberation Sans Narrow"};
}

namespace {

// From version 1.07.5 (Debian 13 on), Liberation Sans Narrow sets USE_TYPO_METRICS, bit 7 of
// the OS/2 table's fsSelection, and its lines shrink from 12.45 to 10.33 pixels at 11 pixels:
// the text rises in every box and the drink list shows a clipped fourth row. The glyphs and
// their advances are unchanged. Returns whether the flag was set, and clears it.
bool ClearUseTypoMetrics(QByteArray& font) {
  const auto u16 = [&font](qsizetype at) { return qFromBigEndian<quint16>(font.constData() + at); };
  const auto u32 = [&font](qsizetype at) { return qFromBigEndian<quint32>(font.constData() + at); };
  if (font.size() < 12) return false;
  const qsizetype tables = u16(4);
  for (qsizetype entry = 12; entry + 16 <= font.size() && entry < 12 + 16 * tables; entry += 16) {
    if (font.mid(entry, 4) != "OS/2") continue;
    const qsizetype fsSelection = qsizetype{u32(entry + 8)} + 62;
    if (fsSelection + 2 > font.size()) return false;
    const quint16 flags = u16(fsSelection);
    constexpr quint16 kUseTypoMetrics = 1 << 7;
    if (!(flags & kUseTypoMetrics)) return false;
    qToBigEndian<quint16>(flags & ~kUseTypoMetrics, font.data() + fsSelection);
    return true;
  }
  return false;
}

QStringList FilesOf(const QString& family) {
  QStringList files;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(qPrintable(family)));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
        files << QFile::decodeName(reinterpret_cast<const char*>(file));
    }
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return files;
}

}  // namespace

// fontconfig reads its settings files and its caches of the installed fonts once per process
// (5 ms among 2,658 faces), more than half as long as making the application object takes. Qt's
// own start of it, as it lists the fonts, then finds it done; fontconfig lets two threads start
// it at once.
void StartReading() {
  static const std::future<void> reading = std::async(std::launch::async, [] { FcInit(); });
}

// The installed files whose flag is set are registered again with it cleared. Qt's font
// database lets a font registered later with the same family and style replace the earlier one,
// so the system's fonts are loaded first; where no file sets the flag, nothing is loaded here,
// and the database is filled when the forms' font is first asked for.
void UseLayoutLineMetrics() {
  QList<QByteArray> cleared;
  for (const QString& family : Preferred()) {
    for (const QString& path : FilesOf(family)) {
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      QByteArray font = file.readAll();
      if (ClearUseTypoMetrics(font)) cleared << font;
    }
  }
  if (cleared.isEmpty()) return;
  QFontDatabase::hasFamily(Preferred().first());  // fills the database with the system's fonts
  for (const QByteArray& font : cleared) QFontDatabase::addApplicationFontFromData(font);
}

}  // namespace font_families
