/*
 * Cuts quoted text for messages: a piece keeps its start then an ellipsis, a path an ellipsis then
 * its end, and neither cut splits a surrogate pair.
 */
#include "platform/QuotedText.h"

namespace karven {

QString quotedPiece(QStringView text, qsizetype longest)
{
    if (text.size() <= longest)
        return text.toString();
    // The cut never parts a letter from its second half.
    const qsizetype cut = longest > 0 && text.at(longest - 1).isHighSurrogate() ? longest - 1 : longest;
    return text.left(cut).toString() + QChar(0x2026);
}

QString quotedPath(QStringView path, qsizetype longest)
{
    if (path.size() <= longest)
        return path.toString();
    const qsizetype from = path.size() - longest;
    // Skipping a lone low surrogate leaves the tail one letter shorter.
    const qsizetype start = longest > 0 && path.at(from).isLowSurrogate() ? from + 1 : from;
    return QChar(0x2026) + path.mid(start).toString();
}

} // namespace karven
