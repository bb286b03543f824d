#pragma once

#include <QList>
#include <QPoint>

namespace karven {

// Screen-proportional geometry of the catalogue windows; halves round to the even neighbour.

// The stock entry window does not scale: on screens wider than 1152 pixels its controls move right by
// 3/25 and down by 17/1000 of the screen width (the vertical shift too is taken from the width).
QPoint stockEntryOffset(int screenWidth);

// Widths of a list grid's columns from their shares of the grid's width, given in hundredths of a per cent
// (16.77 % is 1677).
QList<int> pickerColumnWidths(int gridWidth, const QList<int>& sharesInHundredthsOfPercent);

// A list grid's column widths (by column number) with one column widened to wanted pixels, so that its widest
// text shows whole: the name columns give the room, the widest first (the first given of equals), each down to
// nameFloor, and the columns together never grow, so the figures after them stay where the grid shows them.
// What the names cannot give, the widened column takes from spare, pixels by which the columns together may
// grow (a grid that scrolls sideways, with room left of its right edge); beyond that it goes without.
QList<int> widenedColumnWidths(QList<int> widths, int column, int wanted, const QList<int>& names, int nameFloor,
                               int spare = 0);

// Of texts of these lengths (in letters), the ones to measure for the widest: no letter is so much wider than
// another that a text of less than 70 % of the longest one's letters could be wider, and of the longest few
// hundred the widest is as good as found. Their indexes, the longest first (of equals, the first given).
QList<qsizetype> widestTextCandidates(const QList<qsizetype>& lengths);
inline constexpr qsizetype widestTextCandidatesMost = 300;

// The least a name column keeps for a widened barcode column, as a share of the grid's width in hundredths of
// a per cent.
inline constexpr int nameColumnFloorShare = 800;

// Point size of a list grid's column titles: screen width × 8 / 1000.
int pickerTitlePointSize(int screenWidth);

// The shares of the two picker windows.
inline const QList<int> productListShares = {1677, 3823, 988, 1937, 1196};
inline const QList<int> customerListShares = {805, 2788, 1470, 3092, 1528};

// Design width by which both picker windows scale themselves.
inline constexpr int pickerDesignWidth = 1117;

// The product browser scales itself by screen width / 1077 (not its design width of 1087).
inline constexpr int productBrowserScaleWidth = 1077;
// Its shown columns' shares of the grid's width, in the grid's order (S.No to Model).
inline const QList<int> productBrowserShares = {436, 2976, 1121, 1289, 783, 1051, 1091, 952, 1696, 1696, 1696, 1696};

// On screens wider than 1152 pixels the browser's controls move right by 1/33 of the screen width.
int productBrowserShift(int screenWidth);
// Point sizes of the browser grid's column titles (screen width × 11 / 1000) and cells (× 9 / 1000).
int productBrowserTitlePoints(int screenWidth);
int productBrowserCellPoints(int screenWidth);

} // namespace karven
