/*
 * Computes every rectangle and font size of the main window from the screen size. Tile rows come
 * from percentages of the screen height. Tile columns, the side picture and the banner come from
 * the 1030-pixel design, scaled by the screen width. The constant tile table gives each tile's
 * row, column, caption and picture. Names and rectangles are derived per tile.
 */
#include "shell/logic/MainWindowLayout.h"

#include "platform/Rounding.h"

namespace karven {

namespace {

struct TileDesign
{
    int row;
    int column;
    const char* caption; // UTF-8
    int pictureIndex;
};

// Indexed by tile number.
constexpr TileDesign kTiles[kHomeTileCount] = {
    {1, 1, "ÜRÜN/STOK EKLE GÜNCELLE", 0},
    {2, 1, "MÜŞTERİ/CARİ\r\nEKLE - LİSTELE", 9},
    {1, 2, "ÜRÜN SATIŞ\r\nPOS", 42},
    {3, 2, "STOK SATIŞ\r\nİPTALİ", 3},
    {3, 1, "STOK DETAY\r\nİADE", 5},
    {2, 2, "SATIŞ\r\nDETAY", 6},
    {3, 3, "RAPORLAR", 39},
    {2, 3, "MASRAFLAR\r\nGİDERLER", 30},
    {4, 2, "AYARLAR", 43},
    {4, 1, "CARİ FİNANS\r\n(DEFTER)", 8},
    {4, 3, "KARVEN", kOwnTilePicture},
    {3, 4, "GÜVENLİK", 36},
    {1, 3, "GÜN\r\nÖZETİ", 4},
    {1, 4, "SATIŞ\r\nAYRINTILARI", 10},
    {2, 4, "GRUP EKLE\r\nLİSTELE", 40},
    {4, 4, "ÇIKIŞ", 7},
};

// Design left edges of the four columns; tile 1 alone stands one pixel to the right of its column.
constexpr int kColumnLefts[4] = {15, 192, 368, 544};
constexpr int kTile1Left = 16;
constexpr int kTileDesignWidth = 170;
constexpr int kTilePictureSide = 52;
constexpr int kTileFontPixels = 16;
constexpr QRect kImage2Design(744, 32, 225, 513);
constexpr int kBannerDesignHeight = 24;
constexpr int kBannerFontPixels = 12;

// Hundredths of a percent: percentOf(768, 2054) is 768 × 2054 / 10000 = 157.7472, rounded to 158.
int percentOf(int value, int hundredths)
{
    return proportional(value, hundredths, 10000);
}

// Scales a span [design, design + length) by the screen width over the design width, edge by edge.
std::pair<int, int> scaledSpan(int design, int length, int screenWidth)
{
    // Both edges are scaled and the width is their difference, so the right edge of a span lands
    // where a span starting there would begin, whatever the rounding.
    const int from = mulDiv(design, screenWidth, kMainWindowDesignWidth);
    return {from, mulDiv(design + length, screenWidth, kMainWindowDesignWidth) - from};
}

} // namespace

int proportional(int value, int numerator, int denominator)
{
    // The product is taken in 64 bits, so a large value times the numerator does not overflow int
    // before the division.
    return roundHalfEven(double(qint64(value) * numerator) / denominator);
}

MainWindowLayout mainWindowLayout(QSize screen)
{
    const int sw = screen.width();
    const int sh = screen.height();
    MainWindowLayout layout;
    layout.screen = screen;

    // With a screen height of 768: tileHeight is 158, rowGap is 768 × 67 / 10000 = 5.1456, which
    // gives 5, and the first top is 32.7936, which gives 33.
    layout.tileHeight = percentOf(sh, 2054);
    layout.rowGap = percentOf(sh, 67);
    layout.rowTops[0] = percentOf(sh, 427);
    // Each row starts one tile height and one gap below the previous one, which gives 33, 196, 359
    // and 522 for the example above.
    for (int row = 1; row < 4; ++row)
        layout.rowTops[row] = layout.rowTops[row - 1] + layout.tileHeight + layout.rowGap;

    for (int k = 0; k < kHomeTileCount; ++k) {
        const TileDesign& design = kTiles[k];
        HomeTile& tile = layout.tiles[k];
        tile.number = k;
        tile.panelName = QStringLiteral("sPanel%1").arg(k);
        tile.buttonName = QStringLiteral("sSpeedButton%1").arg(k);
        tile.row = design.row;
        tile.column = design.column;
        tile.caption = QString::fromUtf8(design.caption);
        tile.pictureIndex = design.pictureIndex;
        // The table's columns count from 1. Tile 1 alone ignores its column's edge and uses its
        // own.
        const int designLeft = k == 1 ? kTile1Left : kColumnLefts[design.column - 1];
        const auto [left, width] = scaledSpan(designLeft, kTileDesignWidth, sw);
        // Only the horizontal span follows the width scale. Top and height come from the
        // height-based rows.
        tile.rect = QRect(left, layout.rowTops[design.row - 1], width, layout.tileHeight);
    }

    layout.tileFontPixels = mulDiv(kTileFontPixels, sw, kMainWindowDesignWidth);
    layout.tilePictureSize = QSize(kTilePictureSide, kTilePictureSide);
    layout.Image1 = QRect(QPoint(0, 0), screen);

    const auto [imageLeft, imageWidth] = scaledSpan(kImage2Design.left(), kImage2Design.width(), sw);
    // The top is scaled by the width like every design coordinate, while the height is the whole
    // screen height.
    const int imageTop = mulDiv(kImage2Design.top(), sw, kMainWindowDesignWidth);
    layout.Image2 = QRect(imageLeft, imageTop, imageWidth, sh);

    layout.Panel1 = QRect(0, 0, sw, mulDiv(kBannerDesignHeight, sw, kMainWindowDesignWidth));
    layout.bannerFontPixels = mulDiv(kBannerFontPixels, sw, kMainWindowDesignWidth);

    // The editor sits half of the first tile's left offset to the right of the side picture's left
    // edge, with halves rounded to even.
    layout.colourEditorLeft = roundHalfEven(layout.Image2.left() + layout.tiles[0].rect.left() / 2.0);
    return layout;
}

RoundedClip roundedClip(QSize windowSize)
{
    const QPoint topLeft(7, 7);
    // A 400 × 300 window gives QRect(7, 7, 391, 291), the width and height each being the window's
    // less 9.
    const QPoint bottomRight(windowSize.width() - 2, windowSize.height() - 2); // excluded
    return {QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())), QSize(27, 27)};
}

} // namespace karven
