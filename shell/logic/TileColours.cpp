/*
 * Converts each stored tile colour text into a QColor. A colour text that fails to convert falls
 * back to the design colour for that tile alone.
 */
#include "shell/logic/TileColours.h"

#include "platform/ColourText.h"

namespace karven {

std::array<QColor, HomeTileColours::TileCount> homeTileColours(const HomeTileColours& stored, QStringList* errors)
{
    std::array<QColor, HomeTileColours::TileCount> colours;
    for (int k = 0; k < HomeTileColours::TileCount; ++k) {
        QString error;
        const std::optional<quint32> value = readColourText(stored.BUTON.at(k), &error);
        colours.at(k) = value ? toQColor(*value) : kHomeTileDesignColour;
        // One line per failing tile, numbered from 0 like the tiles, for example "BUTON3: "
        // followed by the conversion message.
        if (!value && errors)
            errors->append(QStringLiteral("BUTON%1: %2").arg(k).arg(error));
    }
    return colours;
}

} // namespace karven
