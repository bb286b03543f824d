#pragma once

#include <QString>

class QTranslator;

namespace karven {

// The fonts the windows ask for and the fonts drawn in their place on a Debian machine, which has none of
// the original's: "Arial" (and "Arial Black", "MS Sans Serif", "Tahoma") by the metric-compatible
// "Liberation Sans", "Verdana" by "DejaVu Sans" (Verdana's wide design), "Times New Roman" by
// "Liberation Serif", "Courier New" by "Liberation Mono". Any other family stands for itself.
QString fontStandIn(const QString& family);
// Makes the stand-ins the fonts Qt draws and measures for those families, whatever fontconfig would pick.
void installFontStandIns();

// Loads Qt's own Turkish texts (file dialogs, standard buttons) into translator; false when Qt's Turkish
// translation is not installed.
bool loadQtTurkishTranslation(QTranslator& translator);

// The program's Turkish look, at start after the application exists: Qt's own texts in Turkish, Qt's own
// number boxes with the Turkish decimal comma (numbers without thousands separators, as the grids show
// them), and the font stand-ins. Money is written and read by our own formatter and does not follow it.
void installTurkishLook();

// Tests only: takes Qt's Turkish texts that installTurkishLook installed out of the application again.
void removeQtTurkishTextsForTests();

} // namespace karven
