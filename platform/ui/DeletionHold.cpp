/*
 * Filters deferred deletes aimed at a window and its ancestors and keeps the objects they target.
 * When the hold is destroyed, it removes its filters and asks again for each held object that
 * still exists to be deleted later.
 */
#include "platform/ui/DeletionHold.h"

#include <QEvent>
#include <QWidget>

namespace karven {

DeletionHold::DeletionHold(QWidget* window)
{
    for (QWidget* part = window; part; part = part->parentWidget()) {
        part->installEventFilter(this);
        m_watched.append(part);
    }
}

DeletionHold::~DeletionHold()
{
    for (const QPointer<QObject>& part : std::as_const(m_watched)) {
        if (part)
            part->removeEventFilter(this);
    }
    for (const QPointer<QObject>& part : std::as_const(m_held)) {
        if (part)
            part->deleteLater();
    }
}

bool DeletionHold::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::DeferredDelete)
        return false;
    if (!m_held.contains(watched))
        m_held.append(watched);
    // Swallowing the event keeps the object alive.
    return true;
}

} // namespace karven
