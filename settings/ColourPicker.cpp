/*
 * Shows a clickable palette of colour swatches, with a bar below that shows the current choice.
 * The constructor builds the swatches once, row by row: a grey ramp first, then one hue per column
 * in rows that go from deep to pale. Cells are sized from the widget's current size on every paint
 * and click through swatchRect. A click on a swatch selects its colour and repaints.
 */
#include "settings/ColourPicker.h"

#include <QMouseEvent>
#include <QPainter>

namespace karven {

ColourPicker::ColourPicker(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    for (int c = 0; c < Columns; ++c)
        m_swatches << QColor::fromHsv(0, 0, 255 * c / (Columns - 1)).toRgb();
    static const int hues[Columns] = {0, 30, 55, 120, 180, 215, 270, 320};
    for (int r = 1; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            // From deep to pale down the rows.
            const int value = r <= 4 ? 110 + 145 * r / 4 : 255;
            const int saturation = r <= 4 ? 255 : 255 - 60 * (r - 4);
            m_swatches << QColor::fromHsv(hues[c], saturation, value).toRgb();
        }
    }
}

void ColourPicker::setSelectedColour(const QColor& colour)
{
    // Stored as RGB, like the swatches, so that the equality test in paintEvent can match; a
    // colour not in the palette shows only in the bar.
    m_selected = colour.toRgb();
    update();
}

int ColourPicker::barHeight() const
{
    return std::max(8, height() / 8);
}

QRect ColourPicker::swatchRect(int index) const
{
    const int cellWidth = width() / Columns;
    // A 4 px gap is left between the grid and the bar; the remainder of the integer division stays
    // unused at the right and bottom.
    const int cellHeight = (height() - barHeight() - 4) / Rows;
    return QRect((index % Columns) * cellWidth, (index / Columns) * cellHeight, cellWidth, cellHeight);
}

void ColourPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < m_swatches.size(); ++i) {
        const QRect cell = swatchRect(i).adjusted(1, 1, -1, -1);
        painter.fillRect(cell, m_swatches.at(i));
        if (m_swatches.at(i) == m_selected) {
            // The marker is black on light swatches and white on dark ones.
            painter.setPen(QPen(m_selected.lightness() > 128 ? Qt::black : Qt::white, 2));
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
        }
    }
    const QRect bar(0, height() - barHeight(), width(), barHeight());
    painter.fillRect(bar, m_selected);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
}

void ColourPicker::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    for (int i = 0; i < m_swatches.size(); ++i) {
        // A click on the gap or the bar selects nothing.
        if (swatchRect(i).contains(event->position().toPoint())) {
            setSelectedColour(m_swatches.at(i));
            return;
        }
    }
}

} // namespace karven
