#include "platform/ui/WorkProgress.h"

#include "platform/ScreenMetrics.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace karven {

namespace {

constexpr int ShowAfterMs = 400;
constexpr int AnswerEveryMs = 50;
// QProgressDialog counts in int: larger figures are scaled down to this.
constexpr qint64 LargestStep = std::numeric_limits<int>::max();

int workRunning = 0;

// The width at which the window manager shows the whole title: drawn in a font of its own (bold, at most 11 pt
// with the usual desktops) after the program's name as Qt adds it, beside the window's icon and buttons.
int widthForTitle(const QString& title, const QFont& font)
{
    constexpr int IconAndButtons = 140;
    QString shown = title;
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !title.endsWith(program))
        shown += QStringLiteral(" \u2014 ") + program;
    QFont titleFont = font;
    titleFont.setBold(true);
    titleFont.setPointSizeF(std::max(titleFont.pointSizeF(), 11.0));
    return QFontMetrics(titleFont).horizontalAdvance(shown) + IconAndButtons;
}

const char* const HandlesCloseProperty = "karvenHandlesCloseDuringWork";

// A close held back during work, done once the caller is back in the event loop with no box of its own open: a
// window deleted on close inside a box's loop (the work's message, shown over it) would take the box along.
void closeOnceNoBoxIsOpen(const QPointer<QWidget>& window, int afterMs)
{
    QTimer::singleShot(afterMs, window, [window] {
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != window)
            closeOnceNoBoxIsOpen(window, AnswerEveryMs);
        else
            window->close();
    });
}

} // namespace

// Holds back every window's close while the work runs: the window (or one of its children) may be what the work
// still uses, and a window deleted on close would take it along.
class WorkProgress::CloseGuard final : public QObject
{
public:
    explicit CloseGuard(WorkProgress& work) : m_work(work) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || window->property(HandlesCloseProperty).toBool())
            return false;
        event->ignore();
        m_work.closeAskedOf(window);
        return true;
    }

private:
    WorkProgress& m_work;
};

void WorkProgress::handlesCloseDuringWork(QWidget* window)
{
    window->setProperty(HandlesCloseProperty, true);
}

void WorkProgress::closeAskedOf(QWidget* window)
{
    if (!m_heldCloses.contains(window))
        m_heldCloses.append(window);
    for (QWidget* part = m_owner; part; part = part->parentWidget()) {
        if (part == window) {
            m_closeAsked = true;
            if (m_stoppable)
                m_cancelled = true;
            break;
        }
    }
}

WorkProgress::WorkProgress(QWidget* owner, const QString& title, const QString& label, Stop stop,
                           const QString& objectName)
    : m_guard(std::make_unique<CloseGuard>(*this)), m_owner(owner), m_stoppable(stop == Stop::Cancellable),
      m_label(label)
{
    ++workRunning;
    m_dialog = new QProgressDialog(owner);
    m_dialog->setObjectName(objectName);
    // Its own close is a cancel, for this work and any work around it.
    handlesCloseDuringWork(m_dialog);
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setLabelText(label);
    if (stop == Stop::Cancellable) {
        m_dialog->setCancelButtonText(QStringLiteral("İptal"));
        // Esc rejects the dialog: that stops the work as "İptal" does, also where the reject only hides it.
        QObject::connect(m_dialog, &QDialog::rejected, m_dialog, &QProgressDialog::cancel);
    } else {
        m_dialog->setCancelButton(nullptr);
    }
    // As narrow as its label, the dialog would show its title cut in the middle ("EXCEL… RVEN").
    int width = widthForTitle(title, m_dialog->font());
    if (const QSize screen = ScreenMetrics::primaryScreenSize(); !screen.isEmpty())
        width = std::min(width, screen.width());
    m_dialog->setMinimumWidth(width);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // Shown by answer(), not by QProgressDialog's own timer, so the wait for it is the same for every work.
    m_dialog->setMinimumDuration(std::numeric_limits<int>::max());
    m_dialog->setRange(0, 0);
    m_dialog->setValue(0);
    m_dialog->hide();
    m_sinceStart.start();
    m_sinceAnswered.start();
}

WorkProgress::~WorkProgress()
{
    --workRunning;
    m_guard.reset();
    // deleteLater would let the dialog take one more event after the work's window is gone.
    delete m_dialog.data();
    // The closes held back happen once the caller has returned to the event loop, done with its windows and boxes.
    for (const QPointer<QWidget>& window : std::as_const(m_heldCloses)) {
        if (window)
            closeOnceNoBoxIsOpen(window, 0);
    }
}

bool WorkProgress::running()
{
    return workRunning > 0;
}

bool WorkProgress::keepGoing()
{
    if (m_sinceAnswered.elapsed() >= AnswerEveryMs) {
        answer();
        m_sinceAnswered.restart();
    }
    return !m_cancelled;
}

void WorkProgress::setProgress(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    m_dirty = true;
}

void WorkProgress::setLabel(const QString& label)
{
    m_label = label;
    m_dirty = true;
}

void WorkProgress::cancel()
{
    m_cancelled = true;
}

void WorkProgress::answer()
{
    if (!m_dialog) { // its owner went: nobody is left to see the work
        m_cancelled = true;
        return;
    }
    if (m_dirty) {
        const qint64 scale = m_total > LargestStep ? m_total / LargestStep + 1 : 1;
        m_dialog->setLabelText(m_label);
        m_dialog->setMaximum(int(m_total / scale));
        m_dialog->setValue(int(std::min(m_done, m_total) / scale));
        m_dirty = false;
    }
    if (!m_dialog->isVisible() && m_sinceStart.elapsed() >= ShowAfterMs)
        m_dialog->show();
    // Before the dialog shows, input waits in the queue; once it shows, the modal dialog takes it alone.
    QCoreApplication::processEvents(m_dialog->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (!m_dialog || m_dialog->wasCanceled())
        m_cancelled = true;
}

} // namespace karven
