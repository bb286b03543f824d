/*
 * Provides a rounded, coloured touch key. The panel and its centred, word-wrapped white label both
 * end in the panel's clicked signal. The label is kept at the panel's full size on every resize.
 * The file also provides arialPixels, which the label's font uses.
 */
#include "sale/SaleKeyPanel.h"

#include "platform/ColourText.h"
#include "platform/ui/WindowShape.h"

#include <QMouseEvent>

namespace karven {

namespace {

// A press and its release inside the widget; a finger that slides off a key does not press it.
bool releasedInside(const QWidget* widget, const QMouseEvent* event)
{
    // The position is in the widget's own coordinates, so a release at x = -5 after sliding off
    // the left edge is not a press.
    return event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint());
}

} // namespace

QFont arialPixels(int pixels, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QColor SaleKeyPanel::keyColour()
{
    return toQColor(0x00C56F21);
}

QColor SaleKeyPanel::closeColour()
{
    return toQColor(*readColourText(QStringLiteral("clRed")));
}

SaleKeyPanel::SaleKeyPanel(QWidget* parent, const QString& panelName, const QString& labelName, const QString& caption,
                           const QRect& design, const QColor& colour, int fontPixels)
    : QFrame(parent)
{
    setObjectName(panelName);
    setGeometry(design);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    setCursor(Qt::PointingHandCursor);

    m_label = new ClickLabel(this, labelName, caption);
    m_label->setGeometry(rect());
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(arialPixels(fontPixels, true));
    QPalette lp = m_label->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(lp);
    // The label's click is forwarded as the panel's own signal, so a touch on the caption works
    // like a touch on the panel.
    connect(m_label, &ClickLabel::clicked, this, &SaleKeyPanel::clicked);

    applyRoundedClip(this);
}

void SaleKeyPanel::mousePressEvent(QMouseEvent* event)
{
    // Accepting the left press makes Qt send the release to this panel; other buttons go on to the
    // parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void SaleKeyPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!releasedInside(this, event))
        return;
    event->accept();
    emit clicked();
}

void SaleKeyPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Runs after the base handler, so the label covers the whole panel again when the window
    // scales it.
    m_label->setGeometry(rect());
}

} // namespace karven
