#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

namespace karven {

// The one source of screen sizes for layouts and windows. Monitor 0 is the primary screen; tests set
// the monitors they need.
class ScreenMetrics
{
public:
    // Geometries of every monitor in desktop coordinates, the primary first.
    static QList<QRect> monitors();
    // Size of the primary screen; an empty size when there is no screen at all.
    static QSize primaryScreenSize();
    // The second monitor (index 1), when there is one.
    static std::optional<QRect> secondMonitor();

    // Replaces the real monitors until resetForTesting(); the first rectangle is the primary screen.
    static void setForTesting(const QList<QRect>& monitors);
    static void resetForTesting();
};

} // namespace karven
