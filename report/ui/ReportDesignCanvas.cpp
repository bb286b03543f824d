/*
 * Draws a template's design to scale and turns mouse and key input into edits of the shared
 * ReportDesign. Points pass between widget pixels and page millimetres through origin() and
 * pixelsPerMillimetre(), which the zoom sets; objects are painted in a painter scaled by m_zoom.
 * Handlers that edit the design call refresh() or update() and then emit changed(); refresh() also
 * resizes the widget to the page at the current zoom. A drag is begun on press, followed on each
 * move through dragTo, and ended on release after one last dragTo.
 */
#include "report/ui/ReportDesignCanvas.h"

#include "report/ReportPainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace karven {

namespace {

// Widget pixels kept left of the page for band names; origin() puts the page's millimetre 0 at
// (gutter, padding).
constexpr int gutter = 140; // band names left of the page
constexpr int padding = 16;
constexpr int gripSize = 9;
// gripTolerance() turns this into millimetres: at 2 pixels per mm, a press within 6 mm of a grip
// still catches it.
constexpr int gripReach = 12; // a finger needs more room than the drawn grip

const QColor selectionColour(0, 102, 204);

// Bands alternate between two tints by index so that neighbours stand apart; the selected band
// takes a third tint.
QColor bandTint(int band, bool selected)
{
    if (selected)
        return QColor(208, 228, 255);
    return band % 2 == 0 ? QColor(244, 248, 255) : QColor(255, 251, 238);
}

// The cursor shown while hovering over a grip; None gives the plain arrow.
Qt::CursorShape cursorFor(DesignGrip grip)
{
    switch (grip) {
    case DesignGrip::Left:
    case DesignGrip::Right:
        return Qt::SizeHorCursor;
    case DesignGrip::Top:
    case DesignGrip::Bottom:
        return Qt::SizeVerCursor;
    case DesignGrip::TopLeft:
    case DesignGrip::BottomRight:
        return Qt::SizeFDiagCursor;
    case DesignGrip::TopRight:
    case DesignGrip::BottomLeft:
        return Qt::SizeBDiagCursor;
    case DesignGrip::Body:
        return Qt::SizeAllCursor;
    case DesignGrip::None:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

// Mouse tracking lets mouseMoveEvent set the grip cursor with no button held; the opaque attribute
// holds because paintEvent fills the whole rect first.
ReportDesignCanvas::ReportDesignCanvas(ReportDesign& design, QWidget* parent) : QWidget(parent), m_design(design)
{
    setObjectName(QStringLiteral("tasarimAlani"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    refresh();
}

// At zoom 1 one pixel stands for millimetresPerPixel mm; zoom 2 doubles every distance.
double ReportDesignCanvas::pixelsPerMillimetre() const
{
    return m_zoom / millimetresPerPixel;
}

QPointF ReportDesignCanvas::origin() const
{
    return QPointF(gutter, padding);
}

QPointF ReportDesignCanvas::toPixels(QPointF millimetres) const
{
    return origin() + millimetres * pixelsPerMillimetre();
}

// Points left of or above the page give negative millimetres; mousePressEvent reads x < 0 as a
// press on a band name.
QPointF ReportDesignCanvas::toMillimetres(QPointF pixels) const
{
    return (pixels - origin()) / pixelsPerMillimetre();
}

double ReportDesignCanvas::gripTolerance() const
{
    return gripReach / pixelsPerMillimetre();
}

// A zoom out of range is clamped to the nearest bound, not refused.
void ReportDesignCanvas::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, minimumZoom, maximumZoom);
    refresh();
}

double ReportDesignCanvas::zoomToFit(int viewportWidth) const
{
    // The page's width in pixels at zoom 1. With a 600 px viewport and a 200 px page: (600 - 140 -
    // 32) / 200 = 2.14. An empty page gives 1.
    const double pageWidth = m_design.canvasSize().width() / millimetresPerPixel;
    if (pageWidth <= 0)
        return 1.0;
    // A narrow roll would otherwise grow taller than any screen.
    constexpr double largestFit = 3.0;
    return std::clamp((viewportWidth - gutter - 2 * padding) / pageWidth, minimumZoom, largestFit);
}

void ReportDesignCanvas::refresh()
{
    const QSizeF page = m_design.canvasSize() * pixelsPerMillimetre();
    // Gutter, page and right padding across, padding above and below; ceil keeps the page's last
    // fractional pixel inside the widget.
    setFixedSize(gutter + int(std::ceil(page.width())) + padding, int(std::ceil(page.height())) + 2 * padding);
    update();
}

void ReportDesignCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    // Grey behind, the page white, then bands, then objects in the scaled painter, and the
    // selection last in plain pixels so that grips keep their size at any zoom.
    painter.fillRect(QRectF(toPixels({0, 0}), m_design.canvasSize() * pixelsPerMillimetre()), Qt::white);
    paintBands(painter);

    painter.save();
    painter.translate(origin());
    painter.scale(m_zoom, m_zoom);
    QFont placeholderFont(QStringLiteral("Liberation Sans"));
    placeholderFont.setPixelSize(11);
    for (const PlacedObject& placed : m_design.placedObjects()) {
        // In the scaled painter one unit is one pixel at zoom 1, so millimetres are divided by
        // millimetresPerPixel.
        const QRectF area(placed.rect.topLeft() / millimetresPerPixel, placed.rect.size() / millimetresPerPixel);
        // Text stays in its box here, so that long expressions do not cover their neighbours.
        if (placed.object.type != ReportObject::Type::Line)
            painter.setClipRect(area.adjusted(-1, -1, 1, 1));
        paintReportObject(painter, placed);
        // Clipping goes off after each object so that the next one, a line included, is not cut by
        // this box.
        painter.setClipping(false);
        if (placed.object.type == ReportObject::Type::Line)
            continue;
        // A pen width of 0 is cosmetic: the dotted outline stays one pixel wide at any zoom.
        QPen outline(QColor(160, 160, 160), 0, Qt::DotLine);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
        if (placed.object.type == ReportObject::Type::Picture) {
            painter.setFont(placeholderFont);
            painter.drawText(area, Qt::AlignCenter, QStringLiteral("Resim"));
        }
    }
    painter.restore();
    paintSelection(painter);
}

void ReportDesignCanvas::paintBands(QPainter& painter)
{
    const ReportTemplate& report = m_design.report();
    QFont nameFont = font();
    nameFont.setPixelSize(11);
    painter.setFont(nameFont);
    for (int band = 0; band < report.bands.size(); ++band) {
        const QRectF area(toPixels(m_design.bandRect(band).topLeft()),
                          m_design.bandRect(band).size() * pixelsPerMillimetre());
        painter.fillRect(area, bandTint(band, m_design.selectedBand() == band));
        painter.setPen(QPen(QColor(150, 150, 150), 0, Qt::DashLine));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        const ReportBand& b = report.bands.at(band);
        painter.setPen(m_design.selectedBand() == band ? QColor(255, 255, 255) : QColor(235, 235, 235));
        // The name fills the gutter and is at least 14 px tall, so a thin band's name still shows
        // and wraps downward.
        const QRectF label(4, area.top(), gutter - 12, std::max(area.height(), 14.0));
        painter.drawText(label, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                         designBandKindText(b.kind) + QStringLiteral(": ") + b.name);
    }
    // The page inside its margins, dotted over the bands.
    const QRectF printable = m_design.printableRect();
    painter.setPen(QPen(QColor(190, 190, 190), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(toPixels(printable.topLeft()), printable.size() * pixelsPerMillimetre()));
}

void ReportDesignCanvas::paintSelection(QPainter& painter)
{
    const ReportObject* selected = m_design.selectedObject();
    if (!selected)
        return;
    const QRectF mm = m_design.objectRect(m_design.selection());
    const QRectF area(toPixels(mm.topLeft()), mm.size() * pixelsPerMillimetre());
    painter.setPen(QPen(selectionColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    // A line gets only its corner grips; other objects also get one in the middle of each edge.
    QList<QPointF> grips{area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()};
    const bool line = selected->type == ReportObject::Type::Line;
    if (!line) {
        const QPointF centre = area.center();
        grips << QPointF(centre.x(), area.top()) << QPointF(centre.x(), area.bottom())
              << QPointF(area.left(), centre.y()) << QPointF(area.right(), centre.y());
    }
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(selectionColour);
    for (const QPointF& grip : grips)
        painter.drawRect(QRectF(grip - QPointF(gripSize / 2.0, gripSize / 2.0), QSizeF(gripSize, gripSize)));
}

void ReportDesignCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPointF at = toMillimetres(event->position());
    const double tolerance = gripTolerance();
    DesignGrip grip = m_design.gripAt(at, tolerance);
    // A grip of the selected object wins over whatever lies under it; only without one does the
    // press select.
    if (grip == DesignGrip::None && at.x() < 0) {
        // A band's name left of the page selects the band.
        m_design.selectBand(m_design.bandAt(at));
    } else if (grip == DesignGrip::None) {
        const DesignObjectRef hit = m_design.objectAt(at, tolerance);
        if (hit.isValid()) {
            m_design.select(hit);
            // A new hit is dragged by its body at once, so a single press and drag moves it.
            grip = DesignGrip::Body;
        } else {
            m_design.selectBand(m_design.bandAt(at));
        }
    }
    // The drag is begun in every case, with grip None when a band was selected.
    m_design.beginDrag(grip, at);
    update();
    emit changed();
}

void ReportDesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = toMillimetres(event->position());
    // With no drag under way, only the cursor follows the hover.
    if (!m_design.isDragging()) {
        setCursor(cursorFor(m_design.gripAt(at, gripTolerance())));
        return;
    }
    m_design.dragTo(at);
    // refresh() rather than update(): the widget's size follows canvasSize if the drag changed it.
    refresh();
    emit changed();
}

void ReportDesignCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_design.isDragging())
        return;
    // The release point is applied once more, so the result matches where the button came up even
    // with no last move.
    m_design.dragTo(toMillimetres(event->position()));
    m_design.endDrag();
    refresh();
    emit changed();
}

void ReportDesignCanvas::keyPressEvent(QKeyEvent* event)
{
    // Each arrow press moves the selection by one drag step.
    const double step = ReportDesign::dragStep;
    switch (event->key()) {
    case Qt::Key_Left:
        m_design.moveSelected(-step, 0);
        break;
    case Qt::Key_Right:
        m_design.moveSelected(step, 0);
        break;
    case Qt::Key_Up:
        m_design.moveSelected(0, -step);
        break;
    case Qt::Key_Down:
        m_design.moveSelected(0, step);
        break;
    case Qt::Key_Delete:
        m_design.removeSelected();
        break;
    default:
        // Any other key goes on to QWidget, which passes it to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    refresh();
    emit changed();
}

} // namespace karven
