#pragma once

#include <QString>
#include <QStringView>

namespace karven {

// What a file, a reader or a user gave, as a message quotes it: at most `longest` letters, cut visibly with "…".
// A damaged file can hold a value of millions of letters, and a message box that shows it whole freezes the
// window for minutes.
inline constexpr qsizetype QuotedLength = 60;
QString quotedPiece(QStringView text, qsizetype longest = QuotedLength);

// A file's path as a message names it: whole when short, else its end (where the file's own name is) after "…".
inline constexpr qsizetype QuotedPathLength = 120;
QString quotedPath(QStringView path, qsizetype longest = QuotedPathLength);

} // namespace karven
