#pragma once

#include <QRect>

namespace karven {

// The sale screen was designed in a frame 1187 pixels wide (not its 1103-pixel client area): every design
// bound and font of the sale screen and of the quick-sale grid on it is scaled by screen width / 1187.
inline constexpr int kSaleScreenDesignWidth = 1187;

// Whole-window scaling of one design value (a position, an edge or a font size) to a screen `screenWidth` wide:
// halves away from zero.
int saleScaled(int designValue, int screenWidth);

// Scales a design rectangle edge by edge: the width and height are the differences of the scaled edges.
QRect saleScaledRect(const QRect& design, int screenWidth);

// A font size in points as pixels at 96 pixels per inch.
int fontPointsToPixels(int points);

} // namespace karven
