/*
 * Each note is its own opening followed by the shared caveat from Estimate, so the three results
 * carry the same warning in the same words.
 */
#include "gui/result_notes.h"

#include <QLocale>
#include <QString>

namespace result_notes {

namespace {

// Three significant digits without padding zeros: 4.6 gives "4,6" under a Finnish system locale
// and "4.6" under an English one.
QString Number(double value) {
  return QLocale::system().toString(value, 'g', 3);
}

// Said of every result: what it is worth.
QString Estimate() {
  return QString(
      "Laskettu arvio, ei mittaus: todellinen arvo voi poiketa siitä noin 20 % suuntaan tai "
      "toiseen, joskus enemmänkin. Älä päättele tästä, voitko ajaa.");
}

}  // namespace

QString Bottles() {
  // Only %1 is replaced; the lone % after it stays as the per cent sign.
  return QString("Juotu puhdas alkoholi III-oluen pulloina (330 ml, %1 %). ").arg(Number(4.6)) +
         Estimate();
}

QString BurnOff() {
  return QString("Tunnit, joissa elimistö arviolta polttaa juodun alkoholin. ") + Estimate();
}

QString PerMille() {
  return QString(
             "Arvioitu veren alkoholipitoisuus promilleina juomisen lopussa. Painavammilla arvio "
             "jää usein liian pieneksi. Rattijuopumuksen raja on %1 ‰, törkeän rattijuopumuksen "
             "%2 ‰. ")
             .arg(Number(0.5), Number(1.2)) +
         Estimate();
}

}  // namespace result_notes
