#pragma once

#include "ReportTestSupport.h"
#include "report/ui/ReportDesignCanvas.h"
#include "report/ui/ReportDesigner.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace karven::test {

inline ReportDesignCanvas* canvasOf(QWidget* designer)
{
    return part<ReportDesignCanvas>(designer, "tasarimAlani");
}

// Presses on a point of the page (mm) and drags by an offset (mm), as a finger or the mouse does.
inline void dragOnCanvas(ReportDesignCanvas* canvas, QPointF from, QPointF by)
{
    const QPoint start = canvas->toPixels(from).toPoint();
    const QPoint end = canvas->toPixels(from + by).toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(canvas, (start + end) / 2);
    QTest::mouseMove(canvas, end);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, end);
}

inline void clickOnCanvas(ReportDesignCanvas* canvas, QPointF at)
{
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->toPixels(at).toPoint());
}

// Closes an editor left open without asking, and lets it go.
inline void discard(QPointer<ReportDesigner>& designer)
{
    if (!designer)
        return;
    designer->setAttribute(Qt::WA_DeleteOnClose, false);
    delete designer.data();
}

} // namespace karven::test
