#pragma once

#include "data/ProductStore.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace karven {

// "TERAZI.TXT": the products sold by weight, for the program that loads a label scale. One line per
// product, in Windows-1254 bytes, each ending with CR LF: the barcode as stored, ten blanks, then a field of
// 32 characters holding the name on the left and the price text on the right, blanks between.
//
// The one rule for every product: the name is cut to 25 characters, and further when the price text is
// longer than 6, so that at least one blank always stands between name and price; the price is written in
// full (general number form, "," as decimal separator, no trailing zeros), an empty price as "0", which is
// what the till charges for it. Characters the code page lacks, and control characters (a line break in a
// name would split its line), become "?". So the price always ends at the barcode's length + 42.
namespace scalefile {

inline constexpr int FieldWidth = 32;
inline constexpr int NameWidth = 25;

QString fileName(); // "TERAZI.TXT"
QByteArray line(const Product& product);
QByteArray content(const QList<Product>& products);

} // namespace scalefile

struct ScaleFileResult
{
    enum class Outcome { Written, NoProducts, Failed };
    Outcome outcome = Outcome::Failed;
    QString message; // what the user is told, Turkish
    int lines = 0;
};

// Writes the weighed products into folder's "TERAZI.TXT", replacing it whole or not at all. With no such
// product nothing is written and an existing file stays as it was.
ScaleFileResult writeScaleFile(const QSqlDatabase& db, const QDir& folder);

} // namespace karven
