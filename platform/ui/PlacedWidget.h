#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

namespace karven {

// A control of a window at its design position, carrying the name tests and automation find it by. The
// arguments before the parent are the control's own (a caption, say).
template <typename T, typename... Args>
T* placedWidget(QWidget* parent, const QString& name, const QRect& rect, Args&&... args)
{
    auto* widget = new T(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    widget->setGeometry(rect);
    return widget;
}

} // namespace karven
