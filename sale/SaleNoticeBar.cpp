/*
 * Queues notice texts in m_waiting and paints the oldest on an amber strip, with a cross at the
 * right end. add appends a text, shows the bar and raises it. A left press followed by a release
 * inside the bar removes the oldest text, and hides the bar when none remain. Through PaintedText,
 * the text is fitted into the area left of the cross, keeping whole words.
 */
#include "sale/SaleNoticeBar.h"

#include <QMouseEvent>
#include <QPainter>

namespace karven {

namespace {

const QColor kBackground(0xFF, 0xD5, 0x4F); // amber: seen at a glance, unlike the screen's blues and greens
const QColor kBorder(0xC6, 0x28, 0x28);
constexpr int kMargin = 6;

} // namespace

SaleNoticeBar::SaleNoticeBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SaleNoticeBar"));
    setFocusPolicy(Qt::NoFocus);
    // paintEvent fills the whole rect itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    hide();
}

void SaleNoticeBar::add(const QString& text)
{
    m_waiting.append(text);
    show();
    // Raised so that siblings created later do not cover it.
    raise();
    update();
}

QString SaleNoticeBar::fullText() const
{
    if (m_waiting.isEmpty())
        return {};
    if (m_waiting.size() == 1)
        return m_waiting.first();
    // The count includes the text shown: three waiting gives "(1/3) " before the oldest.
    return QStringLiteral("(1/%1) %2").arg(m_waiting.size()).arg(m_waiting.first());
}

QRect SaleNoticeBar::closeMarkArea() const
{
    // A square of the bar's height at the right end. For example, a 400×40 bar gives a cross area
    // from x 360 to 400, and text from x 6, 354 wide, at y 1, 38 high.
    const int side = height();
    return QRect(width() - side, 0, side, side);
}

QRect SaleNoticeBar::paintedTextArea() const
{
    return QRect(kMargin, 1, closeMarkArea().left() - kMargin, height() - 2);
}

FittedText SaleNoticeBar::paintedText() const
{
    TextFitRules rules = screenTextRules(true, true);
    rules.keepWords = true;
    return fitText(fullText(), font(), paintedTextArea().size(), rules);
}

void SaleNoticeBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBackground);
    painter.setPen(QPen(kBorder, 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));

    painter.setPen(Qt::black);
    drawFittedText(painter, paintedTextArea(), paintedText(), Qt::AlignLeft | Qt::AlignVCenter);

    // A cross: a touch on the bar puts the news away.
    const QRectF mark =
        QRectF(closeMarkArea()).adjusted(height() * 0.3, height() * 0.3, -height() * 0.3, -height() * 0.3);
    // The cross is inset by 30% of the height on every side. Its pen is height/12 wide, at least
    // 2: a 40 px bar gives a 12 px inset and a 3.33 px pen.
    painter.setPen(QPen(kBorder, qMax(2.0, height() / 12.0), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(mark.topLeft(), mark.bottomRight());
    painter.drawLine(mark.topRight(), mark.bottomLeft());
}

void SaleNoticeBar::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SaleNoticeBar::mouseReleaseEvent(QMouseEvent* event)
{
    // A touch anywhere on the bar dismisses, not only on the cross. The press must have started on
    // the bar, and the release must be inside it.
    const bool touched = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (touched)
        dismiss();
}

void SaleNoticeBar::dismiss()
{
    // An empty list is left as is; visibility follows what remains.
    if (!m_waiting.isEmpty())
        m_waiting.removeFirst();
    setVisible(!m_waiting.isEmpty());
    update();
}

} // namespace karven
