/*
 * Paints one quick-sale button: a fill of its colour, an optional picture stretched over the inner
 * area, a two-pixel bevel inside a dark border, and a white caption with a faint shadow. Setters
 * ignore unchanged values and repaint otherwise. The stretched picture is cached and dropped
 * whenever the picture or the size changes. The two callbacks given to PressAndHold emit clicked
 * or menuRequested with the button's number.
 */
#include "quicksale/QuickSaleButton.h"

#include "platform/Rounding.h"
#include "platform/ui/PressAndHold.h"
#include "quicksale/logic/QuickSaleButtons.h"
#include "quicksale/logic/QuickSaleLayout.h"

#include <QPainter>

namespace karven {

namespace {

// A single 1-pixel border around a soft bevel 2 pixels wide.
constexpr int kBorder = 1;
constexpr int kBevel = 2;

} // namespace

QuickSaleButton::QuickSaleButton(int number, QWidget* parent)
    : QWidget(parent), m_number(number), m_colour(quickSaleDesignButtonColour())
{
    setObjectName(quickSaleLabelName(number));
    setProperty("panelName", quickSalePanelName(number));
    setProperty("pictureName", quickSalePictureName(number));
    // paintEvent fills the whole rectangle first, so Qt does not need to clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    setCaptionPointSize(m_captionPoints);
    new PressAndHold(
        this, [this] { emit clicked(m_number); },
        [this](QPoint globalPos) { emit menuRequested(m_number, globalPos); });
}

void QuickSaleButton::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void QuickSaleButton::setColour(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void QuickSaleButton::setPicture(const QImage& picture, const QString& path)
{
    // An equal cacheKey with the same path means nothing changed, so the scaled copy is kept and
    // no repaint happens.
    if (picture.cacheKey() == m_picture.cacheKey() && path == m_picturePath)
        return;
    m_picture = picture;
    m_picturePath = picture.isNull() ? QString() : path;
    // The emptied pixmap forces paintEvent to rescale, because its size no longer matches the
    // client area.
    m_scaledPicture = QPixmap();
    update();
}

void QuickSaleButton::setCaptionPointSize(int points)
{
    m_captionPoints = points;
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setBold(true);
    // Points at 96 dots per inch, as on the till.
    captionFont.setPixelSize(qMax(1, roundHalfEven(points * 96.0 / 72.0)));
    setFont(captionFont);
    update();
}

QRect QuickSaleButton::clientRect() const
{
    const int inset = kBorder + kBevel;
    // Inside the border and bevel: a 100×60 button has a 94×54 client area at (3, 3).
    return rect().adjusted(inset, inset, -inset, -inset);
}

QString QuickSaleButton::fullText() const
{
    // Plain text: "&" is shown as it stands; the stored line break is "\r\n".
    return QString(m_caption).remove(u'\r');
}

QRect QuickSaleButton::paintedTextArea() const
{
    // One pixel stays free for the shadow.
    return clientRect().adjusted(0, 0, -1, -1);
}

FittedText QuickSaleButton::paintedText() const
{
    // Fitted to the caption font and the area's size, so a font or size change gives a different
    // fit.
    return fitText(fullText(), font(), paintedTextArea().size(), screenTextRules(true));
}

void QuickSaleButton::resizeEvent(QResizeEvent* event)
{
    m_scaledPicture = QPixmap();
    QWidget::resizeEvent(event);
}

void QuickSaleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect whole = rect();
    painter.fillRect(whole, m_colour);

    const QRect client = clientRect();
    // The client area is invalid when the button is 6 pixels or less across, and then no picture
    // is drawn.
    if (!m_picture.isNull() && client.isValid()) {
        // Rescaled only when the size differs. IgnoreAspectRatio stretches the picture to fill the
        // client area exactly.
        if (m_scaledPicture.size() != client.size())
            m_scaledPicture =
                QPixmap::fromImage(m_picture.scaled(client.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.drawPixmap(client.topLeft(), m_scaledPicture);
    }

    // Bevel: light on the top and left, dark on the bottom and right, inside a dark border.
    const QColor light = m_colour.lighter(150);
    const QColor dark = m_colour.darker(160);
    // Each of the two passes draws one pixel further in than the last.
    for (int i = 0; i < kBevel; ++i) {
        const QRect r = whole.adjusted(kBorder + i, kBorder + i, -kBorder - i - 1, -kBorder - i - 1);
        painter.setPen(light);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    // A stroked rectangle is one pixel wider and taller than its QRect, so the -1 keeps the border
    // on the outermost pixels.
    painter.setPen(m_colour.darker(250));
    painter.drawRect(whole.adjusted(0, 0, -1, -1));

    if (m_caption.isEmpty())
        return;
    const FittedText text = paintedText();
    const QRect area = paintedTextArea();
    // A faint shadow keeps the white caption readable over a light picture or colour.
    painter.setPen(QColor(0, 0, 0, 150));
    drawFittedText(painter, area.translated(1, 1), text, Qt::AlignCenter);
    painter.setPen(Qt::white);
    drawFittedText(painter, area, text, Qt::AlignCenter);
}

} // namespace karven
