/*
 * Checks the pure geometry that mainWindowLayout computes for a screen size, with no window built.
 * The kScreens table gives the expected tile rows, columns, widths, side picture, banner and font
 * for three screens, and two tests walk it. Separate tests pin the fixed tile table (object names,
 * captions, picture indices and grid cells) and the two rounding rules. The proportional helper
 * rounds halves to even, while the scaled tile edges round halves away from zero.
 */
#include "shell/logic/MainWindowLayout.h"

#include <gtest/gtest.h>

#include <set>

using namespace karven;

namespace {

// Expected layout for one screen size. rowTops and columnLefts/columnWidths are indexed by row − 1
// and column − 1. Tile 1 is checked against its own left and width instead of its column's.
// Consecutive rowTops differ by tileHeight + rowGap: at 1366 × 768, 33 + 158 + 5 = 196.
struct ScreenCase
{
    QSize screen;
    int tileHeight;
    int rowGap;
    std::array<int, 4> rowTops;
    std::array<int, 4> columnLefts; // tile 1 aside
    int tile1Left;
    int tile1Width;
    std::array<int, 4> columnWidths;
    QRect image2;
    int bannerHeight;
    int tileFontPixels;
    int colourEditorLeft;
};

// The tile heights match the proportional cases below: 1080 × 2054 / 10000 = 221.8 rounds to 222,
// and 768 × 2054 / 10000 = 157.7 rounds to 158. The 1366 widths 225 and 226 differ by one because
// each edge is rounded on its own.
const ScreenCase kScreens[] = {
    {{1024, 768},
     158,
     5,
     {33, 196, 359, 522},
     {15, 191, 366, 541},
     16,
     169,
     {169, 169, 169, 169},
     QRect(740, 32, 223, 768),
     24,
     16,
     748},
    {{1366, 768},
     158,
     5,
     {33, 196, 359, 522},
     {20, 255, 488, 721},
     21,
     226,
     {225, 225, 226, 226},
     QRect(987, 42, 298, 768),
     32,
     21,
     997},
    {{1920, 1080},
     222,
     7,
     {46, 275, 504, 733},
     {28, 358, 686, 1014},
     30,
     317,
     {317, 317, 317, 317},
     QRect(1387, 60, 419, 1080),
     45,
     30,
     1401},
};

} // namespace

TEST(MainWindowLayout, TilesFollowTheScreen)
{
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.screen.width()).arg(c.screen.height()).toStdString());
        const MainWindowLayout layout = mainWindowLayout(c.screen);
        EXPECT_EQ(layout.tileHeight, c.tileHeight);
        EXPECT_EQ(layout.rowGap, c.rowGap);
        EXPECT_EQ(layout.rowTops, c.rowTops);
        for (const HomeTile& tile : layout.tiles) {
            SCOPED_TRACE(tile.number);
            const int column = tile.column - 1;
            // row and column are 1-based, so they are shifted down by one to index the expected
            // arrays.
            EXPECT_EQ(tile.rect.top(), c.rowTops[tile.row - 1]);
            EXPECT_EQ(tile.rect.height(), c.tileHeight);
            EXPECT_EQ(tile.rect.left(), tile.number == 1 ? c.tile1Left : c.columnLefts[column]);
            EXPECT_EQ(tile.rect.width(), tile.number == 1 ? c.tile1Width : c.columnWidths[column]);
        }
        EXPECT_EQ(layout.Image2, c.image2);
        // Image1 covers the whole screen and Panel1 is a banner across its full width. The tile
        // picture stays 52 × 52 on every screen.
        EXPECT_EQ(layout.Image1, QRect(QPoint(0, 0), c.screen));
        EXPECT_EQ(layout.Panel1, QRect(0, 0, c.screen.width(), c.bannerHeight));
        EXPECT_EQ(layout.tileFontPixels, c.tileFontPixels);
        EXPECT_EQ(layout.tilePictureSize, QSize(52, 52));
        EXPECT_EQ(layout.colourEditorLeft, c.colourEditorLeft);
    }
}

TEST(MainWindowLayout, TileTableNamesCaptionsAndPlaces)
{
    // Rows and columns are counted from 1: tile 0 stands top left.
    struct TileCase
    {
        int number;
        int row;
        int column;
        const char* caption;
        int picture;
    };
    // Tile numbers do not follow reading order: the first row holds tiles 0, 2, 12 and 13. The
    // main window test walks the same arrangement.
    const TileCase cases[] = {
        {0, 1, 1, "ÜRÜN/STOK EKLE GÜNCELLE", 0},
        {1, 2, 1, "MÜŞTERİ/CARİ\r\nEKLE - LİSTELE", 9},
        {2, 1, 2, "ÜRÜN SATIŞ\r\nPOS", 42},
        {3, 3, 2, "STOK SATIŞ\r\nİPTALİ", 3},
        {4, 3, 1, "STOK DETAY\r\nİADE", 5},
        {5, 2, 2, "SATIŞ\r\nDETAY", 6},
        {6, 3, 3, "RAPORLAR", 39},
        {7, 2, 3, "MASRAFLAR\r\nGİDERLER", 30},
        {8, 4, 2, "AYARLAR", 43},
        {9, 4, 1, "CARİ FİNANS\r\n(DEFTER)", 8},
        {10, 4, 3, "KARVEN", kOwnTilePicture},
        {11, 3, 4, "GÜVENLİK", 36},
        {12, 1, 3, "GÜN\r\nÖZETİ", 4},
        {13, 1, 4, "SATIŞ\r\nAYRINTILARI", 10},
        {14, 2, 4, "GRUP EKLE\r\nLİSTELE", 40},
        {15, 4, 4, "ÇIKIŞ", 7},
    };
    const MainWindowLayout layout = mainWindowLayout(QSize(1920, 1080));
    // Collecting (row, column) pairs in a set folds duplicates, so a count equal to the tile count
    // means no two tiles share a cell.
    std::set<std::pair<int, int>> cells;
    for (const TileCase& c : cases) {
        const HomeTile& tile = layout.tile(c.number);
        EXPECT_EQ(tile.number, c.number);
        EXPECT_EQ(tile.panelName, QStringLiteral("sPanel%1").arg(c.number));
        EXPECT_EQ(tile.buttonName, QStringLiteral("sSpeedButton%1").arg(c.number));
        EXPECT_EQ(tile.row, c.row) << c.number;
        EXPECT_EQ(tile.column, c.column) << c.number;
        EXPECT_EQ(tile.caption, QString::fromUtf8(c.caption)) << c.number;
        EXPECT_EQ(tile.pictureIndex, c.picture) << c.number;
        cells.insert({c.row, c.column});
    }
    EXPECT_EQ(cells.size(), std::size_t(kHomeTileCount)); // every cell of the 4 × 4 grid taken once
}

TEST(MainWindowLayout, TilesDoNotOverlap)
{
    for (const ScreenCase& c : kScreens) {
        const MainWindowLayout layout = mainWindowLayout(c.screen);
        // Every ordered pair of distinct tiles is checked, so each overlap is reported twice, once
        // from each side.
        for (const HomeTile& a : layout.tiles) {
            for (const HomeTile& b : layout.tiles) {
                if (a.number != b.number) {
                    EXPECT_FALSE(a.rect.intersects(b.rect)) << a.number << " " << b.number;
                }
            }
        }
    }
}

TEST(MainWindowLayout, ProportionalRoundsHalvesToEven)
{
    struct Case
    {
        int value;
        int numerator;
        int denominator;
        int expected;
    };
    // Halves go to the even neighbour: 0.5 → 0, 1.5 → 2, 2.5 → 2, 13.5 → 14, 22.5 → 22. Non-halves
    // round to nearest: 768 × 427 / 10000 = 32.79 → 33, which is the first row top on a 768-high
    // screen. A zero value gives 0.
    const Case cases[] = {
        {1, 1, 2, 0},          {3, 1, 2, 2},        {5, 1, 2, 2},
        {1500, 9, 1000, 14},   {2500, 9, 1000, 22}, {1080, 2054, 10000, 222},
        {768, 427, 10000, 33}, {0, 2054, 10000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proportional(c.value, c.numerator, c.denominator), c.expected) << c.value << "×" << c.numerator;
}

TEST(MainWindowLayout, ScaledEdgesRoundHalvesAwayFromZero)
{
    // 15 × 1545 / 1030 = 22.5 and 185 × 1545 / 1030 = 277.5.
    const MainWindowLayout layout = mainWindowLayout(QSize(1545, 869));
    // Both edges land on exact halves at this width and round up: 22.5 → 23 and 277.5 → 278. The
    // width is therefore 255, not the 255.0 a single scaled width would round to by the even rule.
    EXPECT_EQ(layout.tile(0).rect.left(), 23);
    EXPECT_EQ(layout.tile(0).rect.width(), 278 - 23);
}
