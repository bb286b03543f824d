#pragma once

#include "data/ProductStore.h"
#include "report/ReportData.h"
#include "report/ReportTemplate.h"
#include "report/ReportTemplateFile.h"

#include <QList>
#include <QString>

#include <functional>

namespace karven {

// The barcode label report of the program's run: the built-in 78 × 38 mm label until a template file is
// loaded, then that file's layout until another one is loaded.
class LabelLayout
{
public:
    static ReportTemplateInForce& inForce();
    static const ReportTemplate& current() { return inForce().current(); }
    // Loads a ".sablon" file (relative to the working folder) as the label layout. A missing or broken
    // file gives false and a Turkish message, and the built-in label is in force.
    static bool loadFile(const QString& fileName, QString* error) { return inForce().loadFile(fileName, error); }
    // Back to the built-in label (tests).
    static void reset() { inForce().reset(); }
};

// The products as the label report's data set "frxDBDatasetURUNLER", one row per product with every
// column of Urunler (labelRow).
ReportData labelData(const QList<Product>& products);
QVariantMap labelRow(const Product& product);
ReportData labelData(const QList<QVariantMap>& rows);
// The row of a product with only the columns the label layout names (in any of its texts and conditions): the labels
// of a whole catalogue keep their rows until printed, and a label names a few of the 22 columns.
std::function<QVariantMap(const Product&)> labelRowsFor(const ReportTemplate& layout);

// One made-up product as label data, for previews in the template editor; its barcode suits EAN-13 and
// Code 128 alike.
ReportData labelSampleData();

// The label printer chosen in the settings ("BarkodYazicisi"); empty when none is chosen.
QString labelPrinterName();

} // namespace karven
