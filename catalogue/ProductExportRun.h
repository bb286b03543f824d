#pragma once

#include "data/ProductStore.h"

#include <QList>
#include <QSqlDatabase>

class QWidget;

namespace karven {

// The product browser's "Ürünler Excel Dışa Aktar" (its BitBtnExcelClick): the products its list shows, in
// the list's order, as a new workbook opened with the spreadsheet program. An empty list only says
// "Lütfen Önce Ürün Ekleyiniz."; a workbook that cannot be written or opened is reported. The work shows a
// progress with "İptal", which leaves no workbook.
void runProductExport(const QList<Product>& listed, QWidget* parent);
// The same for the products of listing, read under that progress.
void runProductExport(const QSqlDatabase& db, const ProductListing& listing, QWidget* parent);

} // namespace karven
