#pragma once

#include "report/ReportDesign.h"

#include <QWidget>

namespace karven {

// The editor's drawing of a template: the page to scale with its margins and bands (their names to the
// left of the page), the objects as they print, and the selection with its grips. A press selects what
// lies under it (a grip of the selected object first, a band by its name) and a drag moves or resizes it;
// mouse and finger alike. Arrow keys move the selection by half a millimetre, Delete removes it.
class ReportDesignCanvas : public QWidget
{
    Q_OBJECT

public:
    ReportDesignCanvas(ReportDesign& design, QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The zoom at which the page fills a viewport of this width, at most three times life size.
    double zoomToFit(int viewportWidth) const;

    // Pixels of this widget for a point of the page in millimetres, and back.
    QPointF toPixels(QPointF millimetres) const;
    QPointF toMillimetres(QPointF pixels) const;
    double pixelsPerMillimetre() const;

    // The design changed outside the canvas: size and drawing follow it.
    void refresh();

    static constexpr double minimumZoom = 0.25;
    static constexpr double maximumZoom = 6.0;

signals:
    // Something was selected, moved or resized here.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF origin() const;
    double gripTolerance() const;
    void paintBands(QPainter& painter);
    void paintSelection(QPainter& painter);

    ReportDesign& m_design;
    double m_zoom = 1.0;
};

} // namespace karven
