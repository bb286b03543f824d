#pragma once

#include "platform/Settings.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// The two in-store barcode counters. Each keeps the last number given out as text in the settings.
enum class BarcodeCounter {
    Normal,  // "8": SonOlusanBarkod of the LANTIKA settings, from 72000001
    Weighed, // "7": SonOlusanBarkod2 of the program's settings, from 2700001, for the weighed-goods group
};

QString barcodeCounterSeed(BarcodeCounter counter);
const Setting& barcodeCounterSetting(BarcodeCounter counter);

// The stored number plus one, as digits without leading zeros ("72000099" → "72000100", "999" → "1000").
// nullopt when the text is not a whole number of at most eighteen digits.
std::optional<QString> nextBarcodeNumber(const QString& stored);

struct GeneratedBarcode
{
    QString barcode; // empty when error is set
    QString error;   // Turkish; the counter was not changed (or could not be stored)
};

// Gives out the counter's next number and stores it at once, whether or not a product is saved with it:
// the seed when the catalogue is empty or nothing is stored, else the stored number plus one; a number
// some product already has is skipped.
GeneratedBarcode generateBarcode(BarcodeCounter counter, const QSqlDatabase& db);

} // namespace karven
