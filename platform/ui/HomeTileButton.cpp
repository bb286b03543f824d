/*
 * A flat tile button that paints a picture with a caption below it, centred together as one block.
 * The caption is fitted anew on each paint, into the same area that paintedText uses.
 */
#include "platform/ui/HomeTileButton.h"

#include <QPainter>

#include <cmath>

namespace karven {

namespace {

constexpr int kGap = 4;

} // namespace

HomeTileButton::HomeTileButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void HomeTileButton::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

QString HomeTileButton::fullText() const
{
    return QString(text()).remove(QLatin1Char('\r'));
}

QRect HomeTileButton::paintedTextArea() const
{
    // Below the picture, ten pixels in from either side.
    const int margin = 10;
    // The height is what is left after the picture and the gap, never negative. For example, a 100
    // by 120 tile with a 64-pixel picture gives an 80 by 52 area.
    return QRect(margin, 0, width() - 2 * margin, std::max(0, height() - m_picture.height() - kGap));
}

FittedText HomeTileButton::paintedText() const
{
    return fitText(fullText(), font(), paintedTextArea().size(), screenTextRules(true, true));
}

void HomeTileButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        p.fillRect(rect(), QColor(0, 0, 0, 40));

    const FittedText caption = paintedText();
    const QRect area = paintedTextArea();
    const int textHeight = int(std::ceil(caption.size.height()));
    const int total = m_picture.height() + kGap + textHeight;
    // For example, a 120-pixel tile, a 64-pixel picture, the 4-pixel gap and a 30-pixel caption
    // give a top of 11. A block taller than the tile starts at 0.
    const int top = std::max(0, (height() - total) / 2);
    p.drawPixmap((width() - m_picture.width()) / 2, top, m_picture);
    p.setPen(Qt::white);
    // The rectangle is exactly as tall as the fitted lines, so they sit just under the picture.
    drawFittedText(p, QRect(area.left(), top + m_picture.height() + kGap, area.width(), textHeight), caption,
                   Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace karven
