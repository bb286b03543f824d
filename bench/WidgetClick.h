#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QRectF>
#include <QWidget>

namespace karven::bench {

// A left click in the middle of widget, as the mouse gives it: pressed and let go.
inline void clickInTheMiddle(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

} // namespace karven::bench
