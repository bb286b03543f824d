#pragma once

#include "data/SettingsRowStore.h"

#include <QColor>
#include <QStringList>

#include <array>

namespace karven {

// The design colour of the home tiles, $C56F21 (red 33, green 111, blue 197).
inline const QColor kHomeTileDesignColour = QColor(33, 111, 197);

// The colours of the sixteen home tiles from row 1 of ANASAYFABUTONLAR. A colour text that does not convert
// leaves its tile at the design colour and adds its Turkish message to *errors; the other tiles still take
// their own.
std::array<QColor, HomeTileColours::TileCount> homeTileColours(const HomeTileColours& stored, QStringList* errors);

} // namespace karven
