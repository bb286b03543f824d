/*
 * Scales sale-screen design values by screen width over the design width, with halves going away
 * from zero.
 */
#include "platform/ScreenScaling.h"

#include "platform/Rounding.h"

namespace karven {

int saleScaled(int designValue, int screenWidth)
{
    return mulDiv(designValue, screenWidth, kSaleScreenDesignWidth);
}

QRect saleScaledRect(const QRect& design, int screenWidth)
{
    const int left = saleScaled(design.left(), screenWidth);
    const int top = saleScaled(design.top(), screenWidth);
    // Scaling both edges keeps rectangles that share an edge sharing it after rounding.
    const int right = saleScaled(design.left() + design.width(), screenWidth);
    const int bottom = saleScaled(design.top() + design.height(), screenWidth);
    return QRect(left, top, right - left, bottom - top);
}

int fontPointsToPixels(int points)
{
    // 12 points give 12 × 96 / 72 = 16 pixels.
    return mulDiv(points, 96, 72);
}

} // namespace karven
