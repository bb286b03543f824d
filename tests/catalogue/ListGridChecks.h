#pragma once

#include "platform/TextFit.h"
#include "platform/ui/TextFitting.h"
#include "support/db/ShopSeed.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>

namespace karven::test {

// A catalogue as a shop has it, for the list grids: long names and 13-digit barcodes, every price figure in
// every price column, and one 32-letter barcode on the product that comes last in name order, so it is not
// among the first rows a list fetches.
inline const QString longestBarcode = QStringLiteral("KARVENORTABARKODKARVENORTABARK32");

inline void seedShopForListGrids(const QSqlDatabase& db, int products)
{
    const Currency figures[] = {Currency::fromDecimalText(QStringLiteral("1249999")),
                                Currency::fromDecimalText(QStringLiteral("45750")),
                                Currency::fromDecimalText(QStringLiteral("9.99"))};
    for (int i = 0; i < products; ++i) {
        const bool last = i == products - 1;
        ShopSeed(db)
            .product(last ? QStringLiteral("ZEYTİNYAĞLI ENGİNAR KALBİ CAM KAVANOZ 720 G")
                          : QStringLiteral("ÇİKOLATALI FINDIK KREMALI GOFRET 24'LÜ PAKET %1").arg(1000 + i))
            .barcode(last ? longestBarcode : QStringLiteral("8690%1").arg(100000000 + i))
            .group(QStringLiteral("ŞARKÜTERİ VE KAHVALTILIK"), 2)
            .purchasePrice(figures[i % 3])
            .price(figures[(i + 1) % 3])
            .secondPrice(figures[(i + 2) % 3])
            .stock(Currency::fromUnits(12345))
            .add();
    }
}

// A cell lies inside the grid's viewport (the grid scrolled to its left edge).
inline void expectCellInView(const QTableView* grid, const QModelIndex& index, const std::string& what)
{
    const QRect cell = grid->visualRect(index);
    EXPECT_GE(cell.left(), 0) << what;
    EXPECT_LE(cell.right(), grid->viewport()->width() - 1) << what;
}

// A figure's cell shows its text whole: in view, and at the font the cell draws it with, inside the cell.
inline void expectFigureWhole(const QTableView* grid, const QModelIndex& index, const std::string& what)
{
    expectCellInView(grid, index, what);
    const QString text = index.data().toString();
    ASSERT_TRUE(isFigureText(text)) << what;
    const auto* delegate = dynamic_cast<const FittingItemDelegate*>(grid->itemDelegate());
    ASSERT_NE(delegate, nullptr) << what;
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.rect = grid->visualRect(index);
    option.font = grid->font();
    option.fontMetrics = QFontMetrics(option.font);
    const QFont font = delegate->cellFont(option, index);
    EXPECT_GE(fontPixelSize(font), minimumScreenPixelSize) << what;
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(text), cellTextArea(option).width() + 0.5)
        << what << " " << text.toStdString();
}

// A text that is no figure (a barcode of letters) shows whole where the style draws it: in view, and no wider
// than the cell less the margin kept on either side, at the grid's font (such a text is elided, never shrunk).
inline void expectTextWhole(const QTableView* grid, const QModelIndex& index, const std::string& what)
{
    expectCellInView(grid, index, what);
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    EXPECT_GE(grid->visualRect(index).width() - 2 * margin,
              QFontMetricsF(grid->font()).horizontalAdvance(index.data().toString()))
        << what;
}

// A box shows its text whole, at the font it now has.
inline void expectBoxWhole(const QLineEdit* box, const QString& text, const std::string& what)
{
    EXPECT_EQ(box->text(), text) << what;
    EXPECT_GE(fontPixelSize(box->font()), minimumScreenPixelSize) << what;
    EXPECT_LE(QFontMetricsF(box->font()).horizontalAdvance(text), textArea(box).width()) << what;
}

} // namespace karven::test
