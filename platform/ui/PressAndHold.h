#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

class QWidget;

namespace karven {

// Turns the presses on a touch control into a click or a menu request: a left press released on the
// control is a click; a right press, or a press held still for the platform's press-and-hold time
// (a finger on the till's screen), asks for the menu, and then no click follows.
class PressAndHold : public QObject
{
public:
    PressAndHold(QWidget* control, std::function<void()> onClick, std::function<void(QPoint)> onMenu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void holdElapsed();

    QWidget* m_control;
    std::function<void()> m_onClick;
    std::function<void(QPoint)> m_onMenu;
    QTimer m_hold;
    QPoint m_pressPos;
    QPoint m_pressGlobalPos;
    bool m_pressed = false;
    bool m_held = false; // the menu has been asked for by this press
};

} // namespace karven
