/*
 * Parented to its control and installed as that control's event filter, it takes the control's
 * left and right presses. A left press starts a single-shot timer, and a slide beyond the drag
 * distance stops that timer. A release either fires the click or, when the timer has already asked
 * for the menu, swallows the press. The filter and holdElapsed share m_pressed and m_held.
 */
#include "platform/ui/PressAndHold.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace karven {

PressAndHold::PressAndHold(QWidget* control, std::function<void()> onClick, std::function<void(QPoint)> onMenu)
    : QObject(control), m_control(control), m_onClick(std::move(onClick)), m_onMenu(std::move(onMenu))
{
    m_hold.setSingleShot(true);
    // The hold length follows the platform's press-and-hold setting, so a still finger raises the
    // menu after that many milliseconds.
    m_hold.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_hold, &QTimer::timeout, this, [this] { holdElapsed(); });
    control->installEventFilter(this);
    // Right presses become menu requests in the filter below, and the control's own context menu
    // handling is switched off.
    control->setContextMenuPolicy(Qt::NoContextMenu);
}

bool PressAndHold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control)
        return false;
    // A disabled control takes no touch, as Qt's own buttons do: the mouse reaches this filter all the same (a window
    // kept disabled under a tool window, a cashier's main window).
    if (!m_control->isEnabled()) {
        m_hold.stop();
        m_pressed = false;
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double click counts as a fresh press, so a quick second tap still clicks or holds instead
    // of being lost.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            m_hold.stop();
            m_pressed = false;
            m_onMenu(mouse->globalPosition().toPoint());
            // Consuming the press keeps the control's own press handling from running.
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_held = false;
            m_pressPos = mouse->position().toPoint();
            m_pressGlobalPos = mouse->globalPosition().toPoint();
            m_hold.start();
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A finger that slides is no hold.
        if (m_hold.isActive() &&
            (mouse->position().toPoint() - m_pressPos).manhattanLength() > QApplication::startDragDistance())
            m_hold.stop();
        // Moves are swallowed only while a press this filter took is still down.
        return m_pressed;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            return false;
        m_pressed = false;
        m_hold.stop();
        // A release outside the control, or one after the hold has asked for the menu, is
        // swallowed without a click.
        if (!m_held && m_control->rect().contains(mouse->position().toPoint()))
            m_onClick();
        return true;
    }
    default:
        return false;
    }
}

void PressAndHold::holdElapsed()
{
    // Guards a timeout that arrives after the press ended or after the control was disabled.
    if (!m_pressed || !m_control->isEnabled())
        return;
    // Setting m_held makes the coming release end without a click.
    m_held = true;
    m_onMenu(m_pressGlobalPos);
}

} // namespace karven
