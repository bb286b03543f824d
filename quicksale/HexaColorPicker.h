#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

class QSlider;

namespace karven {

// A honeycomb of colour cells: the hue goes round the centre, the saturation grows from white in the middle
// to the full colour at the rim, and the intensity slider under it sets the brightness of them all. A click
// picks a cell; the hint tells the picked colour as "RGB(r, g, b)" and "Hex: #rrggbb".
class HexaColorPicker : public QWidget
{
    Q_OBJECT

public:
    explicit HexaColorPicker(QWidget* parent = nullptr);

    QColor selectedColor() const { return m_selected; }
    // Sets the intensity from the colour's brightness and marks the cell that shows it, when one does.
    void setSelectedColor(const QColor& colour);
    // The cells as they are painted now, for the hint and for tests: centre and colour.
    struct Cell
    {
        QPointF centre;
        QColor colour;
    };
    std::vector<Cell> cells() const;
    QSlider* intensitySlider() const { return m_intensity; }

signals:
    void colorChanged(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect honeycombRect() const;
    double cellRadius() const;
    QColor cellColour(int q, int r, int value) const;
    void select(const QColor& colour);

    QSlider* m_intensity = nullptr;
    QColor m_selected = Qt::black;
    int m_selectedQ = 0;
    int m_selectedR = 0;
    bool m_hasCell = false;
};

} // namespace karven
