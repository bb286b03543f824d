#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace karven {

// A colour chooser of swatches (greys, then eight hues in seven shades) over a bar showing the colour
// chosen. A colour set from outside that is not among the swatches shows in the bar all the same.
class ColourPicker : public QWidget
{
    Q_OBJECT

public:
    explicit ColourPicker(QWidget* parent = nullptr);

    QColor selectedColour() const { return m_selected; }
    void setSelectedColour(const QColor& colour);
    // The swatch colours, row by row.
    const QList<QColor>& swatches() const { return m_swatches; }
    // Where swatch index lies on the widget.
    QRect swatchRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static constexpr int Columns = 8;
    static constexpr int Rows = 8;
    int barHeight() const;

    QList<QColor> m_swatches;
    QColor m_selected = Qt::black;
};

} // namespace karven
