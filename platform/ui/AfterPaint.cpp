#include "platform/ui/AfterPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace karven {

namespace {

// Watches one widget for its next paint. It lives on the widget: a widget destroyed before it paints drops the work.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* widget, std::function<void()> work) : QObject(widget), m_work(std::move(work))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_work) {
            watched->removeEventFilter(this);
            // Posted, so the paint ends and reaches the screen first.
            QTimer::singleShot(0, this, [this, work = std::exchange(m_work, {})] {
                work();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

void runAfterNextPaint(QWidget* widget, std::function<void()> work)
{
    if (!widget || !widget->isVisible()) {
        work();
        return;
    }
    new PaintWatch(widget, std::move(work));
}

} // namespace karven
