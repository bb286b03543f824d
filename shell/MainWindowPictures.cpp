/*
 * Draws the main window's own pictures with QPainter into transparent pixmaps. Each tile picture
 * is drawn on the 52-unit grid by drawPicture, which picks the shapes by the tile's picture index.
 * The caller scales the painter to the requested side and sets a white 3-unit round pen with no
 * brush. The helpers box, person, plus and sheet are shapes shared by several tiles. Any index
 * without a case, including kOwnTilePicture, ends in the default case and draws the lettered
 * circle. The side, banner-close and colour-menu pictures take their geometry from the pixmap size
 * instead of the grid.
 */
#include "shell/MainWindowPictures.h"

#include "shell/logic/MainWindowLayout.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace karven {

namespace {

// Every tile picture is drawn on a 52 × 52 grid in white lines, so it reads on any tile colour.
constexpr double kGrid = 52;

// An open box: a 32 × 24 body from (10,20) to (42,44), two lid edges back to a line at y = 12, and
// a short seam down the middle.
void box(QPainter& p)
{
    p.drawRect(QRectF(10, 20, 32, 24));
    p.drawLine(QPointF(10, 20), QPointF(16, 12));
    p.drawLine(QPointF(42, 20), QPointF(36, 12));
    p.drawLine(QPointF(16, 12), QPointF(36, 12));
    p.drawLine(QPointF(26, 20), QPointF(26, 28));
}

// Head of radius 7 centred at (x, 17). The shoulders are a cubic from x − 13 to x + 13 at y = 44,
// with control points at y = 30, so the curve's top lies at 0.25·44 + 0.75·30 = 33.5.
void person(QPainter& p, double x)
{
    p.drawEllipse(QPointF(x, 17), 7, 7);
    QPainterPath body;
    body.moveTo(x - 13, 44);
    body.cubicTo(x - 13, 30, x + 13, 30, x + 13, 44);
    p.drawPath(body);
}

// Two strokes of length 2r crossing at c.
void plus(QPainter& p, QPointF c, double r)
{
    p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
    p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
}

// A page whose top-right corner is cut off by a 7-unit diagonal from (33,6) to (40,13).
void sheet(QPainter& p)
{
    QPainterPath path;
    path.moveTo(13, 6);
    path.lineTo(33, 6);
    path.lineTo(40, 13);
    path.lineTo(40, 46);
    path.lineTo(13, 46);
    path.closeSubpath();
    p.drawPath(path);
}

// Every coordinate here is in grid units, because scaling and pen are set by the caller. The
// indices are positions in the tile picture list.
void drawPicture(QPainter& p, int index)
{
    switch (index) {
    case 0: // new product
        box(p);
        plus(p, {43, 9}, 6);
        break;
    case 9: // customers
        person(p, 22);
        plus(p, {42, 14}, 6);
        break;
    case 42: { // till
        QPainterPath cart;
        cart.moveTo(4, 10);
        cart.lineTo(11, 10);
        cart.lineTo(17, 34);
        cart.lineTo(42, 34);
        cart.lineTo(47, 16);
        cart.lineTo(13, 16);
        p.drawPath(cart);
        p.drawEllipse(QPointF(20, 42), 3.5, 3.5);
        p.drawEllipse(QPointF(38, 42), 3.5, 3.5);
        break;
    }
    case 3: // sale return
        sheet(p);
        p.drawLine(QPointF(19, 20), QPointF(34, 35));
        p.drawLine(QPointF(34, 20), QPointF(19, 35));
        break;
    case 5: { // stock detail and return
        box(p);
        QPainterPath arrow;
        arrow.moveTo(46, 6);
        // The arc's rectangle is centred at (38,9) with radii 8 and 7, so the arc begins at
        // (46,9). The path first draws a line from (46,6) down to there, then the arc runs over
        // the top to (30,9), where the arrow head is drawn.
        arrow.arcTo(QRectF(30, 2, 16, 14), 0, 180);
        p.drawPath(arrow);
        p.drawLine(QPointF(30, 9), QPointF(27, 5));
        p.drawLine(QPointF(30, 9), QPointF(34, 6));
        break;
    }
    case 6: // sales list
        for (int row = 0; row < 4; ++row) {
            // The four rows lie at y = 12, 21, 30 and 39.
            const double y = 12 + row * 9;
            p.drawEllipse(QPointF(11, y), 2, 2);
            p.drawLine(QPointF(18, y), QPointF(44, y));
        }
        break;
    case 39: // reports
        p.drawLine(QPointF(6, 46), QPointF(46, 46));
        p.drawRect(QRectF(10, 28, 7, 18));
        p.drawRect(QRectF(22, 16, 7, 30));
        p.drawRect(QRectF(34, 8, 7, 38));
        break;
    case 30: // expenses
        p.drawRoundedRect(QRectF(6, 14, 40, 26), 4, 4);
        p.drawEllipse(QPointF(26, 27), 7, 7);
        p.drawLine(QPointF(12, 20), QPointF(12, 34));
        p.drawLine(QPointF(40, 20), QPointF(40, 34));
        break;
    case 43: { // settings
        p.drawEllipse(QPointF(26, 26), 7, 7);
        for (int i = 0; i < 8; ++i) {
            // Eight spokes 45° apart run from radius 12 to 19. The ring of radius 13 drawn next
            // crosses their inner ends.
            const double a = i * M_PI / 4;
            p.drawLine(QPointF(26 + 12 * std::cos(a), 26 + 12 * std::sin(a)),
                       QPointF(26 + 19 * std::cos(a), 26 + 19 * std::sin(a)));
        }
        p.drawEllipse(QPointF(26, 26), 13, 13);
        break;
    }
    case 8: // ledger
        p.drawRoundedRect(QRectF(10, 6, 32, 40), 3, 3);
        p.drawLine(QPointF(16, 6), QPointF(16, 46));
        p.drawLine(QPointF(21, 16), QPointF(37, 16));
        p.drawLine(QPointF(21, 23), QPointF(37, 23));
        break;
    case 36: // security
        p.drawRoundedRect(QRectF(11, 23, 30, 23), 3, 3);
        // drawArc takes sixteenths of a degree, so 180 * 16 is the upper half. The rectangle's
        // centre is at y = 21, so the arc ends at (16,21) and (36,21). The two short lines carry
        // those ends down to the body's top at y = 23.
        p.drawArc(QRectF(16, 6, 20, 30), 0, 180 * 16);
        p.drawLine(QPointF(16, 21), QPointF(16, 23));
        p.drawLine(QPointF(36, 21), QPointF(36, 23));
        p.drawLine(QPointF(26, 31), QPointF(26, 38));
        break;
    case 4: // day summary
        p.drawRect(QRectF(8, 11, 36, 33));
        p.drawLine(QPointF(8, 20), QPointF(44, 20));
        p.drawLine(QPointF(16, 6), QPointF(16, 14));
        p.drawLine(QPointF(36, 6), QPointF(36, 14));
        p.drawRect(QRectF(16, 27, 8, 8));
        break;
    case 10: // sale details
        sheet(p);
        p.drawEllipse(QPointF(28, 30), 8, 8);
        p.drawLine(QPointF(34, 36), QPointF(45, 47));
        break;
    case 40: { // groups
        QPainterPath folder;
        folder.moveTo(6, 14);
        folder.lineTo(19, 14);
        folder.lineTo(23, 19);
        folder.lineTo(46, 19);
        folder.lineTo(46, 43);
        folder.lineTo(6, 43);
        folder.closeSubpath();
        p.drawPath(folder);
        plus(p, {26, 31}, 6);
        break;
    }
    case 7: // exit
        // The arc starts at 120° and runs 300° counter-clockwise, ending at 60°. This leaves a 60°
        // gap centred on the top, where the vertical stroke stands.
        p.drawArc(QRectF(9, 10, 34, 34), 120 * 16, 300 * 16);
        p.drawLine(QPointF(26, 6), QPointF(26, 26));
        break;
    default: { // KARVEN
        p.drawEllipse(QRectF(6, 6, 40, 40));
        // The "K" is centred in the same 40 × 40 square as the circle. It is drawn with the
        // caller's white pen, since no brush is used for text.
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(26);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(6, 6, 40, 40), Qt::AlignCenter, QStringLiteral("K"));
        break;
    }
    }
}

} // namespace

QPixmap homeTilePicture(int pictureIndex, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 52-unit grid onto side pixels; for example side 104 gives a factor of 2. The 3-unit
    // pen set after it is scaled along with the shapes.
    p.scale(side / kGrid, side / kGrid);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // kOwnTilePicture becomes −1, which no case names, so it reaches the default case.
    drawPicture(p, pictureIndex == kOwnTilePicture ? -1 : pictureIndex);
    return pixmap;
}

QPixmap sidePicture(QSize size)
{
    // An empty size becomes 1 × 1 so that the painter has a pixmap it can draw on.
    QPixmap pixmap(size.isEmpty() ? QSize(1, 1) : size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A till receipt standing on the right, with the program's name across it.
    const double w = pixmap.width();
    const double h = pixmap.height();
    // The paper takes 64% of the width and 62% of the height, 18% in from the left and 12% down.
    // For 225 × 513 it spans 144 × 318.06 from (40.5, 61.56).
    const QRectF paper(w * 0.18, h * 0.12, w * 0.64, h * 0.62);
    QLinearGradient shade(paper.topLeft(), paper.bottomLeft());
    shade.setColorAt(0, QColor(255, 255, 255, 230));
    shade.setColorAt(1, QColor(235, 240, 248, 230));
    p.setPen(QPen(QColor(33, 111, 197), 2));
    p.setBrush(shade);
    p.drawRoundedRect(paper, 6, 6);
    p.setPen(QPen(QColor(33, 111, 197, 120), 2));
    for (int i = 0; i < 8; ++i) {
        // The rules start at 34% of the paper's height and are 7.5% apart, so the last one lies at
        // 86.5%. For i = 2 and i = 5 the rule stops 45% from the right edge instead of 12%, giving
        // the shorter lines.
        const double y = paper.top() + paper.height() * (0.34 + i * 0.075);
        p.drawLine(QPointF(paper.left() + paper.width() * 0.12, y),
                   QPointF(paper.right() - paper.width() * (i % 3 == 2 ? 0.45 : 0.12), y));
    }
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    // The font is 20% of the paper's width and never under 8 px; a 144-wide paper gives 28 px.
    font.setPixelSize(std::max(8, int(paper.width() * 0.2)));
    p.setFont(font);
    p.setPen(QColor(33, 111, 197));
    // The name sits in the top 28% of the paper, above the first rule at 34%.
    p.drawText(QRectF(paper.left(), paper.top(), paper.width(), paper.height() * 0.28), Qt::AlignCenter,
               QStringLiteral("KARVEN"));
    return pixmap;
}

QPixmap bannerClosePicture(QSize size)
{
    QPixmap pixmap(size.isEmpty() ? QSize(1, 1) : size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius is half the shorter side less 2, leaving a margin for the antialiased edge. A 22
    // × 22 pixmap gives r = 9, and the cross arms then reach d = 4.05 from the centre.
    const double r = std::min(pixmap.width(), pixmap.height()) / 2.0 - 2;
    const QPointF c(pixmap.width() / 2.0, pixmap.height() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    const double d = r * 0.45;
    p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    p.drawLine(c + QPointF(d, -d), c + QPointF(-d, d));
    return pixmap;
}

QPixmap colourMenuPicture(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(220, 50, 47), QColor(38, 139, 210), QColor(133, 153, 0), QColor(181, 137, 0)};
    const double half = side / 2.0;
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        // Each of the four slices takes 90°, counted in sixteenths of a degree from the 3 o'clock
        // direction, inside a 4 px margin.
        p.drawPie(QRectF(4, 4, side - 8, side - 8), i * 90 * 16, 90 * 16);
    }
    p.setBrush(Qt::white);
    // A white disc of radius side/6 covers the centre; for side 64 that is about 10.7.
    p.drawEllipse(QPointF(half, half), side / 6.0, side / 6.0);
    return pixmap;
}

} // namespace karven
