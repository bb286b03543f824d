#pragma once

#include <QString>

namespace karven::sqltext {

// SQL LIKE with Turkish case folding ("i" matches "İ", "ı" matches "I"): "%" any run, "_" one character,
// escape (when not 0) takes the next character literally. Registered on every database connection.
bool likeMatches(const QString& pattern, const QString& text, char32_t escape);

} // namespace karven::sqltext
