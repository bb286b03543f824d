#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <utility>

namespace karven {

class OpenerLock;

// The base of the small windows a screen opens for a moment: the till's keypads, the subtotal pad, the
// parking slots, the price display, the on-screen keyboard, the receipt question, and the back office's
// dialog windows. What they share:
//  - a frameless window that stays on top of its opener and belongs to it (freed with it; above the opener's window
//    whatever is touched, see ownWindow), freed itself when closed;
//  - filled with a background colour, by default the till's clGradientInactiveCaption;
//  - the opener disabled from lockOpener() until the window closes or is hidden by the program;
//  - closed() once it closed, after the opener is enabled again, so a handler can give the focus back.
//
// Use: derive, build the controls at their design positions in the constructor, then scaleToScreen()
// (by the screen width over the design width), clip and place the window (centreOnScreen(), or dock it),
// and lockOpener() last. The window's static open() checks what must hold before it opens (an empty cart,
// say) and ends with ToolWindow::open<TheWindow>(arguments...), which creates it and shows it on top.
// A derived closeEvent() that does more calls ToolWindow::closeEvent() at its end.
class ToolWindow : public QWidget
{
    Q_OBJECT

public:
    // clGradientInactiveCaption.
    static QColor windowColour();

    // Creates a Window with arguments and shows it above its opener.
    template <typename Window, typename... Args> static Window* open(Args&&... args)
    {
        auto* window = new Window(std::forward<Args>(args)...);
        window->showOnTop();
        return window;
    }

    // Shows the window, raises it and gives it the activation.
    void showOnTop();

signals:
    void closed();

protected:
    // designSize is the client size before scaling. flags replace the frameless stay-on-top default (a
    // window the user may move by its frame).
    ToolWindow(QWidget* opener, const QString& objectName, const QString& title, QSize designSize,
               Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ~ToolWindow() override;

    QWidget* opener() const { return m_opener; }
    void setBackground(const QColor& colour);
    // Scales the window and everything on it by the screen width over designWidth (edges rounded halves
    // away from zero, fonts with them).
    void scaleToScreen(int designWidth);
    void centreOnScreen();
    // Disables the opener until the window closes; releaseOpener() gives it back early.
    void lockOpener();
    void releaseOpener();

    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> m_opener;
    QPointer<OpenerLock> m_lock;
};

} // namespace karven
