/*
 * Builds the sale screen's coloured touch buttons and its three colours. A SaleButtonPanel paints
 * its background from the Window colour of its palette and is covered by a flat, transparent
 * QPushButton. The panel stretches that button over its whole area on every resize and passes the
 * button's clicked signal on as its own. Captions are kept as given and shown with real line
 * breaks and literal ampersands.
 */
#include "sale/UnitUrunSatisWidgets.h"

#include <QPalette>
#include <QPushButton>

namespace karven {

QColor saleBlue()
{
    return QColor(0x21, 0x6F, 0xC5);
}

QColor saleRed()
{
    return QColor(Qt::red);
}

QColor saleGreen()
{
    return QColor(0x00, 0xA4, 0x00);
}

SaleButtonPanel::SaleButtonPanel(const QString& panelName, const QString& buttonName, const QString& caption,
                                 const QColor& colour, QWidget* parent)
    : QWidget(parent), m_button(new QPushButton(this))
{
    setObjectName(panelName);
    setAutoFillBackground(true);
    m_button->setObjectName(buttonName);
    m_button->setFlat(true);
    m_button->setFocusPolicy(Qt::NoFocus); // a touch must not take the focus from the barcode box
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; border: none; "
                                           "background: transparent; } "
                                           "QPushButton:pressed { background: rgba(0, 0, 0, 60); }"));
    // Forwarding the button's signal lets callers connect to the panel without reaching into it.
    connect(m_button, &QPushButton::clicked, this, &SaleButtonPanel::clicked);
    setCaption(caption);
    setColour(colour);
}

void SaleButtonPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    QString shown = caption;
    // The stored caption keeps the screen's \r\n form, so caption() returns "SATIR\r\nSİL"
    // unchanged while the button shows it on two lines.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('&'), QLatin1String("&&")); // plain text, no accelerator
    m_button->setText(shown);
}

void SaleButtonPanel::setIcon(const QIcon& icon)
{
    m_button->setIcon(icon);
}

void SaleButtonPanel::setColour(const QColor& colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
}

void SaleButtonPanel::setCaptionPixelSize(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // A zero or negative size is raised to 1 pixel.
    font.setPixelSize(qMax(1, pixels));
    m_button->setFont(font);
}

void SaleButtonPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_button->setGeometry(rect());
    // The icon fills the panel less 4 pixels on each side, at least 1x1; a 100x60 panel gets a
    // 92x52 icon.
    m_button->setIconSize(QSize(qMax(1, width() - 8), qMax(1, height() - 8)));
}

} // namespace karven
