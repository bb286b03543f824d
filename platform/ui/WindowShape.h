#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>

class QWidget;

namespace karven {

// A rectangle from (left, top) to (width − rightInset, height − bottomInset) in the widget's own
// coordinates, its corners cut by an ellipse of ellipse × ellipse pixels. The defaults are the usual
// window and tile shape.
struct RoundedClip
{
    int left = 7;
    int top = 7;
    int rightInset = 2;
    int bottomInset = 2;
    int ellipse = 27;
};

QRegion roundedClipRegion(QSize size, const RoundedClip& clip);
QRegion roundedClipRegion(QSize size, int leftTop = 7, int rightBottomInset = 2, int ellipse = 27);
// The largest rectangle of the shape that keeps clear of the cut corners: its corners lie on the corner arcs,
// halfway round them. Text laid out in it is never cut by the shape. Empty when the shape is.
QRect roundedClipInnerRect(QSize size, const RoundedClip& clip);

// Clips the widget to the rounded rectangle and keeps it clipped to its current size after every resize.
// Applying again replaces the earlier shape.
void applyRoundedClip(QWidget* widget, const RoundedClip& clip);
void applyRoundedClip(QWidget* widget, int leftTop = 7, int rightBottomInset = 2, int ellipse = 27);

// Scales a widget and everything on it by screenWidth / designWidth: every left and top edge, right and
// bottom edge and explicitly set font size is multiplied and rounded halves away from zero; widths and
// heights are the differences of the rounded edges. A top-level root keeps its position. Child windows
// are left alone.
void scaleWidgetTree(QWidget* root, int screenWidth, int designWidth);

// Centres a top-level window on the primary screen (inside it, placeOnScreen).
void centreOnScreen(QWidget* window);
// Places a top-level window with its top left corner at topLeft, kept inside the monitor that holds that
// point (the primary where none does): a window placed by a formula never sticks out of its screen, and
// one larger than the monitor is made as large as the monitor.
void placeOnScreen(QWidget* window, QPoint topLeft);

// Keeps an opener window disabled while a dialog-like window is open: from lock() until the window is
// closed or hidden by the program, or destroyed. Several locks on one opener enable it only when the
// last one ends. The lock belongs to the window and ends with it. The window belongs to the opener's window
// (ownWindow): lock it before it first shows.
class OpenerLock final : public QObject
{
    Q_OBJECT
public:
    static OpenerLock* lock(QWidget* opener, QWidget* window);
    ~OpenerLock() override;

    // Ends the lock early; the opener is enabled when no other lock holds it.
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpenerLock(QWidget* opener, QWidget* window);

    QPointer<QWidget> m_opener;
    bool m_held = true;
};

} // namespace karven
