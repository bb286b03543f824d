#pragma once

#include <QString>

namespace karven::sqltext {

// Turkish letter rules for the SQL functions registered on the database handle: "I" lowers to "ı" and "İ" to
// "i"; names order as the Turkish alphabet (C < Ç < D, S < Ş < T). Kept to what the data layer needs.

// One UTF-16 unit or code point folded to Turkish lower case.
char32_t foldChar(char32_t c);

// Turkish case-insensitive order: < 0, 0 or > 0. Letters of one word that differ only in case compare equal.
int compareNames(const char16_t* a, qsizetype aLength, const char16_t* b, qsizetype bLength);

// SQL LIKE with Turkish case folding: "%" any run, "_" one character, escape (when not 0) takes the next
// character literally.
bool likeMatches(const QString& pattern, const QString& text, char32_t escape);

} // namespace karven::sqltext
