#pragma once

#include "report/ReportTemplate.h"

#include <QList>
#include <QString>

namespace karven {

// A barcode symbol in module units (the narrowest bar is 1 wide), as libzint encodes it.
struct BarcodeSymbol
{
    struct Bar
    {
        double x = 0;
        double width = 0;
        double extension = 0; // guard bars reach this many modules below the others (EAN-13)
    };
    struct Caption
    {
        double x = 0; // anchor, see align
        QString text;
        ReportHAlign align = ReportHAlign::Center;
    };

    BarcodeType type = BarcodeType::Code128; // the symbology encoded (never Auto)
    QList<Bar> bars;
    QList<Caption> captions;
    double width = 0; // whole symbol with its quiet zones
};

// Encodes data as Code 128 or EAN-13 (12 digits, or 13 with a right check digit), or as Auto chooses, with
// the quiet zones each symbology needs. A refusal of libzint gives false and a Turkish error text.
// Thirteen digits whose last is the right EAN-13 check digit.
bool isEan13(const QString& data);

bool encodeBarcode(BarcodeType type, const QString& data, BarcodeSymbol* symbol, QString* error);

} // namespace karven
