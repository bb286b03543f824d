#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace karven {

// The main window was designed 1030 pixels wide; everything on it is scaled by screen width / 1030.
inline constexpr int kMainWindowDesignWidth = 1030;
inline constexpr int kHomeTileCount = 16;

// A screen-proportional value, value × numerator / denominator, rounded once with halves to the even neighbour.
// The product is taken in integers, so a true half stays exact (percentages are given in hundredths:
// SH × 20.54 / 100 is proportional(SH, 2054, 10000)).
int proportional(int value, int numerator, int denominator);

// One home tile: the panel sPanel<number> with the speed button sSpeedButton<number> filling it.
struct HomeTile
{
    int number = 0;
    QString panelName;   // "sPanel<number>"
    QString buttonName;  // "sSpeedButton<number>"
    int row = 0;         // 1 to 4, counted from the top
    int column = 0;      // 1 to 4, counted from the left
    QString caption;     // shown as it stands, "\r\n" breaking the line
    int pictureIndex = 0; // index into the 52 × 52 tile pictures; kOwnTilePicture for a tile with its own
    QRect rect;          // in the main window's client area
};

inline constexpr int kOwnTilePicture = -1;

// A window clipped to a rectangle with rounded corners: the rectangle from (7, 7) to (width − 2, height − 2),
// right and bottom edges excluded, its corners cut by an ellipse of `corner`.
struct RoundedClip
{
    QRect rect;
    QSize corner;
};

struct MainWindowLayout
{
    QSize screen;
    int tileHeight = 0;
    int rowGap = 0;
    std::array<int, 4> rowTops{};          // rows 1 to 4
    std::array<HomeTile, kHomeTileCount> tiles; // indexed by tile number
    int tileFontPixels = 0;                // bold Arial caption, 16 pixels at design size
    QSize tilePictureSize;                 // the picture list is not scaled
    QRect Image1;                          // background picture: the whole client area
    QRect Image2;                          // side picture, as high as the screen
    QRect Panel1;                          // low-stock banner along the top edge
    int bannerFontPixels = 0;              // bold, 12 pixels at design size
    int colourEditorLeft = 0;              // left edge of the tile colour editor, over the side picture

    const HomeTile& tile(int number) const { return tiles.at(number); }
};

MainWindowLayout mainWindowLayout(QSize screen);

// The clip of the home tiles, the reports window and the list windows opened from the sale screen.
RoundedClip roundedClip(QSize windowSize);

} // namespace karven
