/*
 * Draws a flat selector button. With Arrow::None it paints a fitted bold white caption; with Down
 * or Up it paints a white double chevron. A short press emits clicked, and a long or right press
 * emits menuRequested, both through PressAndHold.
 */
#include "quicksale/QuickSaleSelectorButton.h"

#include "platform/ui/PressAndHold.h"

#include <QPainter>
#include <QPainterPath>

namespace karven {

QuickSaleSelectorButton::QuickSaleSelectorButton(Arrow arrow, QWidget* parent) : QWidget(parent), m_arrow(arrow)
{
    setCaptionPixelSize(16);
    setCursor(Qt::PointingHandCursor);
    new PressAndHold(
        this, [this] { emit clicked(); }, [this](QPoint globalPos) { emit menuRequested(globalPos); });
}

void QuickSaleSelectorButton::setCaption(const QString& caption)
{
    // An unchanged caption skips the repaint.
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void QuickSaleSelectorButton::setCaptionPixelSize(int pixels)
{
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setBold(true);
    // Any size below 1 pixel is raised to 1.
    captionFont.setPixelSize(qMax(1, pixels));
    setFont(captionFont);
    update();
}

QRect QuickSaleSelectorButton::paintedTextArea() const
{
    return rect().adjusted(2, 2, -2, -2);
}

FittedText QuickSaleSelectorButton::paintedText() const
{
    return fitText(m_caption, font(), paintedTextArea().size(), screenTextRules(true, true));
}

void QuickSaleSelectorButton::paintEvent(QPaintEvent*)
{
    // Flat: the panel's colour shows through.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_arrow == Arrow::None) {
        painter.setPen(Qt::white);
        drawFittedText(painter, paintedTextArea(), paintedText(), Qt::AlignCenter);
        return;
    }
    // A double chevron, like the page-turn arrows of a touch screen.
    const qreal side = qMin(width(), height()) * 0.5;
    const QPointF centre = QRectF(rect()).center();
    // dir flips every vertical offset, so Up is Down mirrored about the horizontal centre line.
    const qreal dir = m_arrow == Arrow::Down ? 1.0 : -1.0;
    QPen pen(Qt::white, qMax<qreal>(3.0, side / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    for (const qreal offset : {-side / 4.0, side / 8.0}) {
        QPainterPath chevron;
        const qreal y = centre.y() + dir * offset;
        chevron.moveTo(centre.x() - side / 2.0, y - dir * side / 4.0);
        chevron.lineTo(centre.x(), y + dir * side / 4.0);
        chevron.lineTo(centre.x() + side / 2.0, y - dir * side / 4.0);
        painter.drawPath(chevron);
    }
}

} // namespace karven
