/*
 * Computes the sale screen's control rectangles for a given screen size. Left edges and widths
 * come from design coordinates scaled to the screen width by saleScaledRect. Most tops and heights
 * come from hundredths of a percent of the screen height. Later controls copy tops and heights
 * from ones already placed, so the order of assignments matters. controls() pairs the rectangles
 * with their control names, and saleNoticeArea uses that list with the quick-sale layout to find
 * the free space at the bottom.
 */
#include "sale/logic/SaleScreenLayout.h"

#include "platform/Rounding.h"
#include "quicksale/logic/QuickSaleLayout.h"

#include <algorithm>

namespace karven {

namespace {

// Computes value × hundredths / 10000 through proportional. Example: 685 on a 768-pixel screen is
// 6.85%, about 52.6 pixels before proportional rounds.
int percentOf(int value, int hundredths)
{
    return proportional(value, hundredths, 10000);
}

QRect withTop(QRect rect, int top)
{
    rect.moveTop(top);
    return rect;
}

QRect withHeight(QRect rect, int height)
{
    rect.setHeight(height);
    return rect;
}

// moveTop keeps the height, and setHeight keeps the top, so the left edge and width from design
// stay as scaled.
QRect placed(const QRect& rect, int top, int height)
{
    return withHeight(withTop(rect, top), height);
}

} // namespace

SaleScreenLayout saleScreenLayout(QSize screen)
{
    const int sw = screen.width();
    const int sh = screen.height();
    // The design rectangle supplies the horizontal placement; its top and height are mostly
    // overwritten right after.
    const auto design = [sw](int left, int top, int width, int height) {
        return saleScaledRect(QRect(left, top, width, height), sw);
    };

    SaleScreenLayout l;
    l.screen = screen;

    // Each formula reads controls already placed above it.
    l.Edit2 = withHeight(design(24, 3, 46, 46), percentOf(sh, 685));
    l.BitBtn3 = withHeight(design(73, 1, 55, 48), percentOf(sh, 730));
    // The row of buttons that follows shares BitBtn3's height, which is also added to the tops of
    // the total label and seriNumarasi below.
    const int multiplierHeight = l.BitBtn3.height();
    l.BitBtn10 = withHeight(design(130, 1, 55, 48), multiplierHeight);
    l.BitBtn9 = withHeight(design(187, 1, 55, 48), multiplierHeight);
    l.BitBtn8 = withHeight(design(244, 1, 55, 48), multiplierHeight);
    l.BitBtn7 = withHeight(design(301, 1, 55, 48), multiplierHeight);
    l.BitBtn6 = withHeight(design(358, 1, 55, 48), multiplierHeight);
    l.BitBtn5 = withHeight(design(415, 1, 55, 48), multiplierHeight);
    l.BitBtn4 = withHeight(design(472, 1, 55, 48), multiplierHeight);
    // BitBtn14, BitBtn15 and BitBtn16 get one and the same rectangle.
    l.BitBtn14 = withHeight(design(529, 1, 57, 48), multiplierHeight);
    l.BitBtn15 = withHeight(design(529, 1, 57, 48), multiplierHeight);
    l.BitBtn16 = withHeight(design(529, 1, 57, 48), multiplierHeight);

    // The top is 0.44% of the height plus the top row's height. Example: at sh 768, 3.38 plus
    // about 56.
    l.labelToplamTutar = placed(design(376, 64, 210, 85), percentOf(sh, 44) + multiplierHeight, percentOf(sh, 1445));
    // xImage2 and gramaj follow the total label's top, so moving the label moves them too.
    l.xImage2 = placed(design(376, 52, 210, 97), l.labelToplamTutar.top(), l.labelToplamTutar.height());
    l.gramaj = withTop(design(444, 52, 137, 33), l.xImage2.top());
    l.seriNumarasi = placed(design(112, 54, 201, 41), percentOf(sh, 74) + multiplierHeight, percentOf(sh, 611));

    // The labels take only a top from the screen height; their heights stay as scaled from design.
    l.xLabel1 = withTop(design(25, 66, 82, 20), percentOf(sh, 983));
    l.xLabel3 = withTop(design(25, 112, 87, 18), percentOf(sh, 1669));
    l.xLabel2 = withTop(design(25, 160, 83, 18), percentOf(sh, 2384));
    l.xLabel4 = withTop(design(504, 146, 38, 16), percentOf(sh, 2185));

    l.urunAdi = placed(design(112, 110, 145, 28), percentOf(sh, 1639), percentOf(sh, 417));
    l.BitBtn1 = placed(design(256, 108, 57, 31), percentOf(sh, 1609), percentOf(sh, 461));
    l.comboMusteriAdi = placed(design(112, 156, 145, 27), percentOf(sh, 2324), percentOf(sh, 402));
    l.BitBtn2 = placed(design(256, 154, 57, 31), percentOf(sh, 2295), percentOf(sh, 461));
    l.indirim = placed(design(504, 160, 81, 28), percentOf(sh, 2395), percentOf(sh, 347));
    // Three buttons copy BitBtn2's top and height, so they line up in its row.
    l.BitBtn11 = placed(design(438, 154, 57, 31), l.BitBtn2.top(), l.BitBtn2.height());
    l.BitBtn12 = placed(design(376, 154, 57, 31), l.BitBtn2.top(), l.BitBtn2.height());
    l.Pklavye = placed(design(314, 154, 57, 31), l.BitBtn2.top(), l.BitBtn2.height());
    l.sPanel465 = placed(design(314, 108, 57, 31), l.BitBtn1.top(), l.BitBtn1.height());
    l.sPanel466 = placed(design(314, 54, 57, 43), l.seriNumarasi.top(), l.seriNumarasi.height());

    l.DBGrid1 = placed(design(23, 190, 562, 307), percentOf(sh, 2831), percentOf(sh, 4616));
    // 3-pixel gaps between the grid, the line buttons and the payment buttons.
    l.sil = placed(design(112, 498, 127, 47), l.DBGrid1.top() + l.DBGrid1.height() + 3, percentOf(sh, 706));
    l.sPanel468 = placed(design(241, 498, 127, 47), l.sil.top(), l.sil.height());
    l.sPanel467 = placed(design(369, 498, 127, 47), l.sil.top(), l.sil.height());
    l.sPanel470 = placed(design(498, 498, 88, 47), l.sil.top(), l.sil.height());
    l.sPanel471 = placed(design(23, 498, 87, 47), l.sil.top(), l.sil.height());
    l.ButtonSil = placed(design(23, 546, 87, 77), l.sil.top() + l.sil.height() + 3, percentOf(sh, 1237));
    l.Button3 = placed(design(498, 546, 88, 77), l.ButtonSil.top(), l.ButtonSil.height());
    // BitBtn13, 17 and 18 take Button3's top and ButtonSil's height, which match because Button3
    // copied ButtonSil.
    l.BitBtn13 = placed(design(112, 546, 127, 77), l.Button3.top(), l.ButtonSil.height());
    l.BitBtn17 = placed(design(369, 546, 127, 77), l.Button3.top(), l.ButtonSil.height());
    l.BitBtn18 = placed(design(241, 546, 127, 77), l.Button3.top(), l.ButtonSil.height());

    // Aligned to the left edge: the whole client height, its design width scaled.
    l.sPanel469 = QRect(0, 0, saleScaled(22, sw), sh);

    const int gridWidth = l.DBGrid1.width();
    // Columns are shares of the grid width: 8 + 49 + 9 + 14 + 15 = 95%, leaving about 5% of the
    // width.
    const auto share = [gridWidth](int percent) { return proportional(gridWidth, percent, 100); };
    l.cartColumns = {{
        {QStringLiteral("UrunNo"), QStringLiteral("S.No"), true, share(8)},
        {QStringLiteral("UrunAdi"), QStringLiteral("Stok Adı"), false, share(49)},
        {QStringLiteral("BirimAdedi"), QStringLiteral("Miktar"), true, share(9)},
        {QStringLiteral("BirimSatisFiyati"), QStringLiteral("Fiyat"), false, share(14)},
        {QStringLiteral("UrunSatisTutari"), QStringLiteral("Tutar"), false, share(15)},
    }};
    // Example: at a width of 1024, the title is 11.26 and the cells 9.2 points before proportional
    // rounds.
    l.cartTitleFontPoints = proportional(sw, 11, 1000);
    l.cartCellFontPoints = proportional(sw, 9, 1000);
    return l;
}

QRect saleNoticeArea(const SaleScreenLayout& sale, const QuickSaleLayout& quickSale)
{
    // A gap of a few pixels from whatever lies above and from the screen's edges.
    constexpr int gap = 3;
    // Starts at the quick-sale page's bottom and takes the lowest bottom among the selector slots
    // and the sale controls.
    int above = quickSale.page.bottom();
    for (const QRect& slot : quickSale.selector)
        above = std::max(above, slot.bottom());
    for (const NamedRect& control : sale.controls()) {
        if (control.rect != sale.sPanel469) // the blue strip runs the whole height, beside the area
            above = std::max(above, control.rect.bottom());
    }
    // right() and bottom() are the last pixel inside, hence the +1 before the gap. Example: a
    // strip ending at x 21 puts the area's left at 25.
    const int left = sale.sPanel469.right() + 1 + gap;
    const int top = above + 1 + gap;
    // If the controls reach within gap pixels of the screen's bottom, top passes bottom and QRect
    // reports the area as empty.
    return QRect(QPoint(left, top), QPoint(sale.screen.width() - 1 - gap, sale.screen.height() - 1 - gap));
}

// The rectangles are paired with their control names in the order they are placed, with the left
// strip last.
QList<NamedRect> SaleScreenLayout::controls() const
{
    return {
        {QStringLiteral("Edit2"), Edit2},
        {QStringLiteral("BitBtn3"), BitBtn3},
        {QStringLiteral("BitBtn10"), BitBtn10},
        {QStringLiteral("BitBtn9"), BitBtn9},
        {QStringLiteral("BitBtn8"), BitBtn8},
        {QStringLiteral("BitBtn7"), BitBtn7},
        {QStringLiteral("BitBtn6"), BitBtn6},
        {QStringLiteral("BitBtn5"), BitBtn5},
        {QStringLiteral("BitBtn4"), BitBtn4},
        {QStringLiteral("BitBtn14"), BitBtn14},
        {QStringLiteral("BitBtn15"), BitBtn15},
        {QStringLiteral("BitBtn16"), BitBtn16},
        {QStringLiteral("labelToplamTutar"), labelToplamTutar},
        {QStringLiteral("xImage2"), xImage2},
        {QStringLiteral("gramaj"), gramaj},
        {QStringLiteral("seriNumarasi"), seriNumarasi},
        {QStringLiteral("xLabel1"), xLabel1},
        {QStringLiteral("xLabel3"), xLabel3},
        {QStringLiteral("xLabel2"), xLabel2},
        {QStringLiteral("xLabel4"), xLabel4},
        {QStringLiteral("urunAdi"), urunAdi},
        {QStringLiteral("BitBtn1"), BitBtn1},
        {QStringLiteral("comboMusteriAdi"), comboMusteriAdi},
        {QStringLiteral("BitBtn2"), BitBtn2},
        {QStringLiteral("indirim"), indirim},
        {QStringLiteral("BitBtn11"), BitBtn11},
        {QStringLiteral("BitBtn12"), BitBtn12},
        {QStringLiteral("Pklavye"), Pklavye},
        {QStringLiteral("sPanel465"), sPanel465},
        {QStringLiteral("sPanel466"), sPanel466},
        {QStringLiteral("DBGrid1"), DBGrid1},
        {QStringLiteral("sil"), sil},
        {QStringLiteral("sPanel468"), sPanel468},
        {QStringLiteral("sPanel467"), sPanel467},
        {QStringLiteral("sPanel470"), sPanel470},
        {QStringLiteral("sPanel471"), sPanel471},
        {QStringLiteral("ButtonSil"), ButtonSil},
        {QStringLiteral("Button3"), Button3},
        {QStringLiteral("BitBtn13"), BitBtn13},
        {QStringLiteral("BitBtn17"), BitBtn17},
        {QStringLiteral("BitBtn18"), BitBtn18},
        {QStringLiteral("sPanel469"), sPanel469},
    };
}

} // namespace karven
