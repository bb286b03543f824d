#include "platform/ui/HomeTileButton.h"

#include <QPainter>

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

void HomeTileButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        p.fillRect(rect(), QColor(0, 0, 0, 40));

    QString caption = text();
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    p.setFont(font());
    const int margin = 10;
    const QRect textArea(margin, 0, width() - 2 * margin, height());
    const QRect textBox = p.fontMetrics().boundingRect(textArea, Qt::AlignHCenter | Qt::TextWordWrap, caption);
    const int total = m_picture.height() + kGap + textBox.height();
    const int top = std::max(0, (height() - total) / 2);
    p.drawPixmap((width() - m_picture.width()) / 2, top, m_picture);
    p.setPen(Qt::white);
    p.drawText(QRect(margin, top + m_picture.height() + kGap, textArea.width(), textBox.height()),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
}

} // namespace karven
