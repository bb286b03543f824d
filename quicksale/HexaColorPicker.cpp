/*
 * Draws a honeycomb of 169 colour cells (seven rings round a centre cell) above an intensity
 * slider, and turns clicks into a picked colour. Cells are addressed by axial coordinates (q, r):
 * offsetOf places them, ringOf gives their distance from the centre, and cellColour takes the hue
 * from the cell's angle, the saturation from its ring and the brightness from the slider. A click
 * maps the point back to a cell, stores it and calls select, which updates the hint and emits
 * colorChanged. Moving the slider picks the stored cell again at the new brightness, and
 * setSelectedColor looks for the cell whose colour matches exactly.
 */
#include "quicksale/HexaColorPicker.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>

#include <cmath>
#include <numbers>

namespace karven {

namespace {

constexpr int kRings = 7; // rings of cells round the white centre
constexpr int kSliderHeight = 28;
const double kSqrt3 = std::sqrt(3.0);

// Hex distance from the centre cell: (2, -3) lies in ring 3, since q + r = -1 and the largest
// magnitude is 3.
int ringOf(int q, int r)
{
    return std::max({std::abs(q), std::abs(r), std::abs(q + r)});
}

// Pointy-top layout: cells in a row are √3·radius apart and rows are 1.5·radius apart, with each
// row shifted half a cell per step of r.
QPointF offsetOf(int q, int r, double radius)
{
    return QPointF(radius * kSqrt3 * (q + r / 2.0), radius * 1.5 * r);
}

QPolygonF hexagon(QPointF centre, double radius)
{
    QPolygonF polygon;
    for (int corner = 0; corner < 6; ++corner) {
        // Corners at -30°, 30° … 270° put a point at the top and the bottom, matching the layout
        // of offsetOf.
        const double angle = std::numbers::pi / 180 * (60 * corner - 30);
        polygon << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return polygon;
}

QString hintOf(const QColor& colour)
{
    // name() gives "#rrggbb", so mid(1) drops the '#' before upper-casing.
    return QStringLiteral("RGB(%1, %2, %3)\r\nHex: #%4")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.name().mid(1).toUpper());
}

} // namespace

HexaColorPicker::HexaColorPicker(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(93, 85);
    setCursor(Qt::CrossCursor);
    m_intensity = new QSlider(Qt::Horizontal, this);
    m_intensity->setObjectName(QStringLiteral("Intensity"));
    m_intensity->setRange(0, 255);
    m_intensity->setValue(255);
    m_intensity->setToolTip(QStringLiteral("Intensity"));
    connect(m_intensity, &QSlider::valueChanged, this, [this](int value) {
        update();
        // With no cell picked, a slider move only repaints. With one, the same cell is taken again
        // at the new brightness.
        if (m_hasCell)
            select(cellColour(m_selectedQ, m_selectedR, value));
    });
    setToolTip(hintOf(m_selected));
}

QRect HexaColorPicker::honeycombRect() const
{
    // Leaves the bottom strip for the 28-pixel slider and a 4-pixel gap above it.
    return rect().adjusted(0, 0, 0, -kSliderHeight - 4);
}

double HexaColorPicker::cellRadius() const
{
    const QRect area = honeycombRect();
    // The widest row holds 15 cells of √3·radius each, and the 15 rows span 21 radii between
    // centres plus one radius above and below, 23 in all; the smaller fit wins. At 93×85:
    // 93/(1.732·15) ≈ 3.58 and 53/23 ≈ 2.30, so the radius is 2.30.
    return std::min(area.width() / (kSqrt3 * (2 * kRings + 1)), area.height() / (3.0 * kRings + 2));
}

QColor HexaColorPicker::cellColour(int q, int r, int value) const
{
    const int ring = ringOf(q, r);
    if (ring == 0)
        return QColor::fromHsv(0, 0, value).toRgb();
    const QPointF offset = offsetOf(q, r, 1);
    // y is negated because screen y grows downward, so hue 0 lies to the right and rises
    // counter-clockwise. The saturation is ring/7, so (7, 0) at value 255 is pure red.
    double hue = std::atan2(-offset.y(), offset.x()) * 180 / std::numbers::pi;
    if (hue < 0)
        hue += 360;
    // In RGB terms, as the colour text stores it.
    return QColor::fromHsvF(float(hue / 360.0), float(double(ring) / kRings), float(value / 255.0)).toRgb();
}

std::vector<HexaColorPicker::Cell> HexaColorPicker::cells() const
{
    std::vector<Cell> result;
    const double radius = cellRadius();
    const QPointF centre = QRectF(honeycombRect()).center();
    for (int q = -kRings; q <= kRings; ++q) {
        for (int r = -kRings; r <= kRings; ++r) {
            if (ringOf(q, r) > kRings)
                continue;
            result.push_back({centre + offsetOf(q, r, radius), cellColour(q, r, m_intensity->value())});
        }
    }
    return result;
}

void HexaColorPicker::setSelectedColor(const QColor& colour)
{
    // Keeps the slider handler from running, so setting the intensity neither picks the old cell
    // again nor emits colorChanged.
    const QSignalBlocker blocker(m_intensity);
    m_intensity->setValue(colour.value());
    m_hasCell = false;
    for (int q = -kRings; q <= kRings && !m_hasCell; ++q) {
        for (int r = -kRings; r <= kRings; ++r) {
            // Compares exact RGB at the colour's own brightness, and the first match wins. A
            // colour on no cell leaves m_hasCell false, so no outline is drawn.
            if (ringOf(q, r) <= kRings && cellColour(q, r, colour.value()).rgb() == colour.rgb()) {
                m_selectedQ = q;
                m_selectedR = r;
                m_hasCell = true;
                break;
            }
        }
    }
    m_selected = colour;
    setToolTip(hintOf(m_selected));
    update();
}

void HexaColorPicker::select(const QColor& colour)
{
    if (colour == m_selected)
        return;
    m_selected = colour;
    setToolTip(hintOf(m_selected));
    update();
    emit colorChanged(m_selected);
}

void HexaColorPicker::mousePressEvent(QMouseEvent* event)
{
    const double radius = cellRadius();
    const QPointF centre = QRectF(honeycombRect()).center();
    const QPointF at = event->position() - centre;
    // The axial cell under the point, rounded in cube coordinates.
    const double fq = (kSqrt3 / 3 * at.x() - at.y() / 3) / radius;
    const double fr = (2.0 / 3 * at.y()) / radius;
    const double fs = -fq - fr;
    int q = int(std::round(fq));
    int r = int(std::round(fr));
    const int s = int(std::round(fs));
    const double dq = std::abs(q - fq);
    const double dr = std::abs(r - fr);
    const double ds = std::abs(s - fs);
    // The component with the largest rounding error is rebuilt from the other two, so that q + r +
    // s stays 0.
    if (dq > dr && dq > ds)
        q = -r - s;
    else if (dr > ds)
        r = -q - s;
    // Clicks outside the seventh ring pick nothing.
    if (ringOf(q, r) > kRings)
        return;
    m_selectedQ = q;
    m_selectedR = r;
    m_hasCell = true;
    select(cellColour(q, r, m_intensity->value()));
}

void HexaColorPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_intensity->setGeometry(0, height() - kSliderHeight, width(), kSliderHeight);
}

void HexaColorPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = cellRadius();
    // An outline in the window colour leaves thin gaps between the cells.
    painter.setPen(QPen(palette().color(QPalette::Window), 1));
    for (const Cell& cell : cells()) {
        painter.setBrush(cell.colour);
        painter.drawPolygon(hexagon(cell.centre, radius));
    }
    if (m_hasCell) {
        const QPointF centre = QRectF(honeycombRect()).center() + offsetOf(m_selectedQ, m_selectedR, radius);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawPolygon(hexagon(centre, radius));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawPolygon(hexagon(centre, radius - 2));
    }
}

} // namespace karven
