/*
 * Draws the program's icon with QPainter, with every coordinate a fraction of the pixel size so
 * the shapes scale to any size. programIcon builds one QIcon from seven such renders on its first
 * call and returns that same icon afterwards.
 */
#include "platform/ui/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace karven {

namespace {

QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The tile leaves a transparent border of 3% of the size on each side, so at 32 pixels it
    // spans about 0.96 to 31.04.
    const QRectF tile(s * 0.03, s * 0.03, s * 0.94, s * 0.94);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x21, 0x6F, 0xC5));
    painter.drawRoundedRect(tile, s * 0.18, s * 0.18);
    // The torn edge of a receipt along the bottom, in the payment buttons' green.
    QPainterPath receipt;
    receipt.moveTo(s * 0.18, s * 0.74);
    // Eight teeth, each 0.08 of the size wide, run from 0.18 to 0.82 of the width and zigzag
    // between 0.74 and 0.84 of the height. Closing the subpath joins the last point back to the
    // first along 0.74.
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double x = s * (0.18 + tooth * 0.08);
        receipt.lineTo(x + s * 0.04, s * 0.84);
        receipt.lineTo(x + s * 0.08, s * 0.74);
    }
    receipt.closeSubpath();
    painter.setBrush(QColor(0x00, 0xA4, 0x00));
    painter.drawPath(receipt);
    // The "K": a stem and two arms.
    painter.setBrush(Qt::white);
    const double stroke = s * 0.13;
    // The stem runs from 0.16 to 0.68 of the height, the same span as the arms' top and foot.
    painter.drawRect(QRectF(s * 0.26, s * 0.16, stroke, s * 0.52));
    QPainterPath arms;
    arms.moveTo(s * 0.39, s * 0.42);
    arms.lineTo(s * 0.62, s * 0.16);
    arms.lineTo(s * 0.78, s * 0.16);
    arms.lineTo(s * 0.52, s * 0.44);
    arms.lineTo(s * 0.80, s * 0.68);
    arms.lineTo(s * 0.63, s * 0.68);
    arms.lineTo(s * 0.39, s * 0.47);
    arms.closeSubpath();
    painter.drawPath(arms);
    return pixmap;
}

} // namespace

const QIcon& programIcon()
{
    // The lambda runs only on the first call; later calls return the same icon.
    static const QIcon icon = [] {
        QIcon result;
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            result.addPixmap(drawIcon(size));
        return result;
    }();
    return icon;
}

} // namespace karven
