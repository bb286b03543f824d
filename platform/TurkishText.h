#pragma once

#include <QByteArray>
#include <QString>

namespace karven {

// Letter case by Turkish rules (i ↔ İ, ı ↔ I), independent of the process locale.
QString turkishUpper(const QString& text);
QString turkishLower(const QString& text);

// Case-folded form for comparing and searching: "I" and "ı" fold to "ı", "İ" and "i" fold to "i",
// other letters to their Unicode case fold. Text is brought to composed form first, so a dotted
// capital I typed as "I" plus a combining dot folds like "İ".
QString turkishFold(const QString& text);

// Orders by the Turkish alphabet (a b c ç d e f g ğ h ı i j k l m n o ö p q r s ş t u ü v w x y z),
// blanks and punctuation before digits before letters. Case and accents (â, î, û) decide only between
// texts that are otherwise equal; the last tiebreak is the code units, so only equal texts give 0.
// Negative, zero or positive like QString::compare.
int turkishCompare(const QString& a, const QString& b);

// The alphabet level of turkishCompare as bytes: comparing two keys byte by byte (a shorter key that is the
// start of a longer one first, as SQLite compares blobs) orders them as turkishCompare does, except that texts
// differing only in case, accents or combining marks get the same key. Stored beside a name, it lets a plain
// index give the Turkish order; equal keys are then ordered by turkishCompare itself.
QByteArray turkishSortKey(const QString& text);

} // namespace karven
