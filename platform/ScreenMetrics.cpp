/*
 * Lists monitor geometries with the primary first, from Qt's screens or from a list tests install.
 * The primary size and the second monitor are both read off that one list, so an override changes
 * all three answers together.
 */
#include "platform/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace karven {

namespace {

std::optional<QList<QRect>>& overrideMonitors()
{
    static std::optional<QList<QRect>> monitors;
    return monitors;
}

} // namespace

QList<QRect> ScreenMetrics::monitors()
{
    if (overrideMonitors())
        return *overrideMonitors();
    QList<QRect> result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the list is empty, so primaryScreenSize gives an empty size and
    // secondMonitor gives none.
    if (!primary)
        return result;
    result.append(primary->geometry());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            result.append(screen->geometry());
    }
    return result;
}

QSize ScreenMetrics::primaryScreenSize()
{
    const QList<QRect> all = monitors();
    return all.isEmpty() ? QSize() : all.first().size();
}

std::optional<QRect> ScreenMetrics::secondMonitor()
{
    const QList<QRect> all = monitors();
    if (all.size() < 2)
        return std::nullopt;
    return all.at(1);
}

void ScreenMetrics::setForTesting(const QList<QRect>& monitors)
{
    overrideMonitors() = monitors;
}

void ScreenMetrics::resetForTesting()
{
    overrideMonitors().reset();
}

} // namespace karven
