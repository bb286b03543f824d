/*
 * Shapes, scales and places windows. It builds a rounded-corner mask and the rectangle clear of
 * its arcs, and keeps a widget masked across resizes through a named child keeper. It scales a
 * widget tree's geometry and its explicitly set fonts from a design width to the screen width, and
 * clamps a window with its frame onto one monitor. It also disables an opener while its windows
 * are open; the locks are counted in a property on the opener, so only the last release enables it
 * again.
 */
#include "platform/ui/WindowShape.h"

#include "platform/Rounding.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/WindowManager.h"

#include <QEvent>
#include <QHash>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace karven {

// The mask is the union of two crossing rectangles and four corner ellipses of diameter e. For a
// 100×50 size with no insets and ellipse 20, half is 10: rectangles (10,0,80,50) and (0,10,100,30)
// and 20×20 ellipses at each corner.
QRegion roundedClipRegion(QSize size, const RoundedClip& clip)
{
    const int x1 = clip.left;
    const int y1 = clip.top;
    const int x2 = size.width() - clip.rightInset;
    const int y2 = size.height() - clip.bottomInset;
    const int w = x2 - x1;
    const int h = y2 - y1;
    if (w <= 0 || h <= 0)
        return {};
    // The ellipse is capped to the clipped width and height; 0 or 1 gives a plain rectangle.
    const int e = std::min({clip.ellipse, w, h});
    if (e <= 1)
        return QRegion(x1, y1, w, h);
    const int half = e / 2;
    QRegion region(x1 + half, y1, w - 2 * half, h);
    region += QRegion(x1, y1 + half, w, h - 2 * half);
    region += QRegion(x1, y1, e, e, QRegion::Ellipse);
    region += QRegion(x2 - e, y1, e, e, QRegion::Ellipse);
    region += QRegion(x1, y2 - e, e, e, QRegion::Ellipse);
    region += QRegion(x2 - e, y2 - e, e, e, QRegion::Ellipse);
    return region;
}

QRect roundedClipInnerRect(QSize size, const RoundedClip& clip)
{
    // QRect from two points is inclusive, hence the −1 on the right and bottom edges.
    const QRect outer(QPoint(clip.left, clip.top),
                      QPoint(size.width() - clip.rightInset - 1, size.height() - clip.bottomInset - 1));
    if (outer.isEmpty())
        return {};
    const int e = std::min({clip.ellipse, outer.width(), outer.height()});
    if (e <= 1)
        return outer;
    // Where a corner arc crosses the corner's diagonal, from the outer edges; one pixel more for the ellipse's
    // raster.
    const double radius = e / 2.0;
    // For e = 20 the radius is 10: 10 − 10/√2 ≈ 2.93, ceil gives 3, plus 1 gives 4, so the inner
    // rectangle is inset by 4 on each side.
    const int cut = int(std::ceil(radius - radius / std::sqrt(2.0))) + 1;
    return outer.adjusted(cut, cut, -cut, -cut);
}

QRegion roundedClipRegion(QSize size, int leftTop, int rightBottomInset, int ellipse)
{
    return roundedClipRegion(size, RoundedClip{leftTop, leftTop, rightBottomInset, rightBottomInset, ellipse});
}

namespace {

// Lives on the clipped widget and re-clips it whenever its size changes.
class RoundedClipKeeper final : public QObject
{
public:
    // As a child of the widget, the keeper is deleted with it; applyRoundedClip finds it again by
    // this object name.
    RoundedClipKeeper(QWidget* widget, const RoundedClip& clip) : QObject(widget), m_widget(widget), m_clip(clip)
    {
        setObjectName(QStringLiteral("karvenRoundedClip"));
        widget->installEventFilter(this);
    }

    void setClip(const RoundedClip& clip)
    {
        m_clip = clip;
        apply();
    }

    void apply() { m_widget->setMask(roundedClipRegion(m_widget->size(), m_clip)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Resize)
            apply();
        // Returning false lets the resize still reach the widget.
        return false;
    }

private:
    QWidget* m_widget;
    RoundedClip m_clip;
};

} // namespace

void applyRoundedClip(QWidget* widget, const RoundedClip& clip)
{
    if (!widget)
        return;
    // Only direct children are searched, so each widget has at most one keeper and a later call
    // replaces its clip rather than stacking filters.
    auto* keeper =
        widget->findChild<RoundedClipKeeper*>(QStringLiteral("karvenRoundedClip"), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new RoundedClipKeeper(widget, clip);
    keeper->setClip(clip);
}

void applyRoundedClip(QWidget* widget, int leftTop, int rightBottomInset, int ellipse)
{
    applyRoundedClip(widget, RoundedClip{leftTop, leftTop, rightBottomInset, rightBottomInset, ellipse});
}

namespace {

// Pre-order, root first; child widgets that are windows and their subtrees are left out.
void collectTree(QWidget* widget, QList<QWidget*>& out)
{
    out.append(widget);
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow())
            collectTree(w, out);
    }
}

} // namespace

void scaleWidgetTree(QWidget* root, int screenWidth, int designWidth)
{
    if (!root || screenWidth <= 0 || designWidth <= 0 || screenWidth == designWidth)
        return;
    const auto scale = [&](int value) { return mulDiv(value, screenWidth, designWidth); };

    QList<QWidget*> widgets;
    collectTree(root, widgets);

    // Work out every new font from the sizes before any change: a parent's new font reaches the children
    // that inherit their size, and those must not be scaled twice.
    QHash<QWidget*, QFont> fonts;
    for (QWidget* w : widgets) {
        QFont font = w->font();
        // Only a widget whose own font sets a size is scaled; one that inherits its size follows
        // its parent's new font.
        if (!(font.resolveMask() & QFont::SizeResolved) || !w->testAttribute(Qt::WA_SetFont))
            continue;
        // Pixel size wins over point size; either stays at least 1.
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, scale(font.pixelSize())));
        else if (font.pointSize() > 0)
            font.setPointSize(std::max(1, scale(font.pointSize())));
        else
            continue;
        fonts.insert(w, font);
    }

    for (QWidget* w : widgets) {
        const QRect g = w->geometry();
        // The root window keeps its position and is only resized; placing it is left to the
        // caller.
        if (w == root && w->isWindow()) {
            w->resize(scale(g.width()), scale(g.height()));
        } else {
            // Edges are scaled rather than widths, so two widgets sharing an edge in the design
            // still share it after rounding.
            const int left = scale(g.x());
            const int top = scale(g.y());
            w->setGeometry(left, top, scale(g.x() + g.width()) - left, scale(g.y() + g.height()) - top);
        }
        if (fonts.contains(w))
            w->setFont(fonts.value(w));
    }
}

namespace {

// Dynamic property holding how many locks are live on an opener.
const char* const kLockCount = "karvenOpenerLocks";

// Windows owned by a widget (dialogs parented to it) that are enabled now; disabling the owner would
// disable them too.
void collectEnabledWindows(QWidget* widget, QList<QWidget*>& out)
{
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        if (w->isWindow()) {
            if (w->isEnabled())
                out.append(w);
        } else {
            collectEnabledWindows(w, out);
        }
    }
}

} // namespace

void centreOnScreen(QWidget* window)
{
    const QSize screen = ScreenMetrics::primaryScreenSize();
    // The top-left centres the window on the primary screen; placeOnScreen then keeps it on a
    // monitor.
    placeOnScreen(window, QPoint((screen.width() - window->width()) / 2, (screen.height() - window->height()) / 2));
}

void placeOnScreen(QWidget* window, QPoint topLeft)
{
    const QList<QRect> monitors = ScreenMetrics::monitors();
    // With no monitors known, the window moves as asked, unclamped.
    if (monitors.isEmpty()) {
        window->move(topLeft);
        return;
    }
    // The monitor holding topLeft, else the first one.
    QRect monitor = monitors.first();
    for (const QRect& m : monitors) {
        if (m.contains(topLeft)) {
            monitor = m;
            break;
        }
    }
    // The frame the window system adds counts: the whole window stays on the monitor.
    const QMargins frame(window->geometry().left() - window->frameGeometry().left(),
                         window->geometry().top() - window->frameGeometry().top(),
                         window->frameGeometry().right() - window->geometry().right(),
                         window->frameGeometry().bottom() - window->geometry().bottom());
    // The window shrinks until its framed size fits the monitor, so the clamps below have room.
    const QSize room = monitor.size().shrunkBy(frame);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    const QRect frameRect(topLeft, window->size().grownBy(frame));
    // x and y are the frame's top-left, which is what move() takes. For a 1920-wide monitor at 0
    // and a 400-wide frame at 1700, x becomes 1520.
    const int x = std::clamp(frameRect.left(), monitor.left(), monitor.right() - frameRect.width() + 1);
    const int y = std::clamp(frameRect.top(), monitor.top(), monitor.bottom() - frameRect.height() + 1);
    window->move(x, y);
}

OpenerLock* OpenerLock::lock(QWidget* opener, QWidget* window)
{
    if (!opener || !window)
        return nullptr;
    // Null when either widget is missing; the lock is a child of window, so it is deleted with it.
    return new OpenerLock(opener, window);
}

OpenerLock::OpenerLock(QWidget* opener, QWidget* window) : QObject(window), m_opener(opener)
{
    // The window blocks its opener: it stays above it whatever is touched.
    ownWindow(window, opener);
    // The count rises before the opener is disabled, so overlapping windows on one opener each
    // hold a share.
    opener->setProperty(kLockCount, opener->property(kLockCount).toInt() + 1);
    QList<QWidget*> ownedWindows;
    collectEnabledWindows(opener, ownedWindows);
    // Disabling the opener also disables its child windows, which is why the ones collected above
    // are enabled again.
    opener->setEnabled(false);
    // The dialog itself, and other windows the opener owns, stay usable.
    for (QWidget* w : std::as_const(ownedWindows))
        w->setEnabled(true);
    window->installEventFilter(this);
}

OpenerLock::~OpenerLock()
{
    release();
}

void OpenerLock::release()
{
    // m_held makes release one-shot, so an early release followed by the destructor lowers the
    // count only once.
    if (!m_held)
        return;
    m_held = false;
    if (!m_opener)
        return;
    const int remaining = m_opener->property(kLockCount).toInt() - 1;
    // At zero the property is removed, not kept as 0.
    m_opener->setProperty(kLockCount, remaining > 0 ? QVariant(remaining) : QVariant());
    if (remaining <= 0)
        m_opener->setEnabled(true);
}

bool OpenerLock::eventFilter(QObject* watched, QEvent* event)
{
    // A hide by the program (close, hide) ends the lock; a hide by the window system (minimising) does not.
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous())
        release();
    // The event filter only watches; the hide still reaches the window.
    return false;
}

} // namespace karven
