#pragma once

#include "data/ProductStore.h"

#include <QList>
#include <QString>

class QWidget;

namespace karven {

// The label run: the labels of the products on the label printer chosen in the settings, with the layout file
// templateFile when one is given (else the layout in force). A label that cannot be laid out (a barcode that
// cannot be encoded or does not fit) is said first, and nothing is printed. Without a label printer it says so
// once and shows all the labels in one report preview. Failures are shown to the user.
//
// runLabelPrint prints the products as one job; runLabelPrintEach as one job per product, in order, and stops at
// the first job that fails.
void runLabelPrint(const QList<Product>& products, const QString& templateFile, QWidget* parent);
void runLabelPrintEach(const QList<Product>& products, const QString& templateFile, QWidget* parent);
// The same for every product of a listing, read under the run's progress from its start.
void runLabelPrintEach(const QSqlDatabase& db, const ProductListing& listing, const QString& templateFile,
                       QWidget* parent);

} // namespace karven
