#pragma once

#include "platform/ScreenScaling.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace karven {

struct NamedRect
{
    QString name; // the control's objectName
    QRect rect;
};

struct CartGridColumn
{
    QString field;
    QString title;
    bool titleCentred = false;
    int width = 0;
};

// Bounds of the fixed controls of the sale screen TFormUrunSatis, in its client area, for one screen.
struct SaleScreenLayout
{
    QSize screen;

    QRect Edit2;
    QRect BitBtn3;
    QRect BitBtn10;
    QRect BitBtn9;
    QRect BitBtn8;
    QRect BitBtn7;
    QRect BitBtn6;
    QRect BitBtn5;
    QRect BitBtn4;
    QRect BitBtn14;
    QRect BitBtn15;
    QRect BitBtn16;
    QRect labelToplamTutar;
    QRect xImage2;
    QRect gramaj;
    QRect seriNumarasi;
    QRect xLabel1;
    QRect xLabel3;
    QRect xLabel2;
    QRect xLabel4;
    QRect urunAdi;
    QRect BitBtn1;
    QRect comboMusteriAdi;
    QRect BitBtn2;
    QRect indirim;
    QRect BitBtn11;
    QRect BitBtn12;
    QRect Pklavye;
    QRect sPanel465;
    QRect sPanel466;
    QRect DBGrid1;
    QRect sil;
    QRect sPanel468;
    QRect sPanel467;
    QRect sPanel470;
    QRect sPanel471;
    QRect ButtonSil;
    QRect Button3;
    QRect BitBtn13;
    QRect BitBtn17;
    QRect BitBtn18;
    QRect sPanel469; // blue strip along the left edge

    // DBGrid1's five columns, left to right; their widths add up to 95 % of the grid.
    std::array<CartGridColumn, 5> cartColumns;
    int cartTitleFontPoints = 0;
    int cartCellFontPoints = 0;

    // Every control above with its objectName, in the order they are placed.
    QList<NamedRect> controls() const;
};

SaleScreenLayout saleScreenLayout(QSize screen);

struct QuickSaleLayout;

// Where the sale screen shows the news that comes later (SaleNoticeBar): the strip along the bottom, below the
// controls of the left column and the quick-sale buttons, from the blue strip to the right edge; it covers none of
// them.
QRect saleNoticeArea(const SaleScreenLayout& sale, const QuickSaleLayout& quickSale);

} // namespace karven
