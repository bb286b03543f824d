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
    // file, or one that cannot lay out a made-up label (checkLabelLayout), gives false and a Turkish message, and
    // the built-in label is in force.
    static bool loadFile(const QString& fileName, QString* error);
    // Back to the built-in label (tests).
    static void reset() { inForce().reset(); }
};

// The products as the label report's data set "frxDBDatasetURUNLER", one row per product with every
// column of Urunler (labelRow).
ReportData labelData(const QList<Product>& products);
QVariantMap labelRow(const Product& product);
ReportData labelData(const QList<QVariantMap>& rows);
ReportData labelData(RowTable rows);
// The columns the label layout names (in any of its texts and conditions), and the row of a product with those alone:
// the labels of a whole catalogue keep their rows until printed, and a label names a few of the 22 columns.
struct LabelRows
{
    QStringList columns;
    std::function<QVariantList(const Product&)> make;
};
LabelRows labelRowsFor(const ReportTemplate& layout);

// One made-up product, for previews in the template editor and the checks of a chosen label template; its barcode
// suits EAN-13 and Code 128 alike.
Product labelSampleProduct();
// That product as label data.
ReportData labelSampleData();

// A label template is laid out over one made-up label (labelSampleData) when it is chosen or saved in the template
// editor: false and the Turkish fault when that fails (or needs more work than a layout may do).
bool checkLabelLayout(const ReportTemplate& report, QString* error);
// The layout part of that check over the made-up label of another label report (oneLabel); what names the template in
// the refusal ("\"etiket.sablon\" etiket tasarımı").
bool labelLaysOut(const ReportTemplate& report, const ReportData& oneLabel, const QString& what, QString* error);

// The label printer chosen in the settings ("BarkodYazicisi"); empty when none is chosen.
QString labelPrinterName();

} // namespace karven
