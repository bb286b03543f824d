#include "platform/ui/WorkProgress.h"

#include "platform/ScreenMetrics.h"
#include "platform/ui/WindowManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace karven {

namespace {

constexpr int ShowAfterMs = 400;
const QString StoppingLabel = QStringLiteral("Durduruluyor…");
constexpr int AnswerEveryMs = 50;
// QProgressDialog counts in int: larger figures are scaled down to this.
constexpr qint64 LargestStep = std::numeric_limits<int>::max();

int workRunning = 0;
bool heldHidden = false;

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

// A close held back (during work, or while a box showed over its window), done once the caller is back in the event
// loop with no box of its own open: a window deleted on close inside a box's loop (the work's message, shown over it)
// would take the box along. While work runs it goes to the work's guard at once, which stops the work when the window
// is the work's own, and holds it back again for after the work.
// One for each window however often it was closed meanwhile: a window that asks on its close asks once.
QList<QPointer<QWidget>>& closesHeld()
{
    static QList<QPointer<QWidget>> held;
    held.removeAll(nullptr);
    return held;
}

void waitToClose(const QPointer<QWidget>& window, int afterMs)
{
    QTimer::singleShot(afterMs, window, [window] {
        if (!closesHeld().contains(window))
            return; // answered meanwhile
        const QWidget* modal = QApplication::activeModalWidget();
        if (workRunning == 0 && modal && modal != window) {
            waitToClose(window, AnswerEveryMs);
            return;
        }
        closesHeld().removeAll(window);
        window->close();
    });
}

void closeOnceNoBoxIsOpen(const QPointer<QWidget>& window, int afterMs)
{
    if (!window || closesHeld().contains(window))
        return;
    closesHeld().append(window);
    waitToClose(window, afterMs);
}

// The window manager's close of a window under a modal one (a progress, a box, a file dialog), which Qt drops: held
// back as above, so that it lands whatever the moment.
void keepBlockedCloses()
{
    static const BlockedCloseCatcher kept([](QWidget* window) { closeOnceNoBoxIsOpen(window, 0); });
}

// The progress of one work. Its "İptal", Esc and close ask the work to stop and leave it up until the work has
// returned: QProgressDialog's own cancel hides it, and the window under it would seem to hang while the work winds
// down.
class StopAskingProgress final : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;

    void reject() override { emit canceled(); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        emit canceled();
    }
};

// The user's input as the window system hands it to a window: clicks, keys, wheel, touch, drops, and the shortcuts
// keys trigger. A window's close is not among them.
bool isUserInput(const QObject* receiver, QEvent::Type type)
{
    switch (type) {
    case QEvent::Shortcut: // sent to the shortcut itself, past the window
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Where the window system hands them over; what is sent straight to a widget (by the program itself, or
        // a test) passes.
        return receiver->isWindowType();
    default:
        return false;
    }
}

// Drops the user's input while it lives; see WorkProgress.h.
class InputDrop final : public QObject
{
public:
    InputDrop() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return isUserInput(watched, event->type()); }
};

} // namespace

// Holds back every window's close while the work runs: the window (or one of its children) may be what the work
// still uses, and a window deleted on close would take it along. The window manager's close of the owner's window
// under the modal progress, which Qt drops, comes here too: the user's stop must not be lost.
class WorkProgress::CloseGuard final : public QObject
{
public:
    explicit CloseGuard(WorkProgress& work) : m_work(work)
    {
        keepBlockedCloses();
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || window->property(HandlesCloseProperty).toBool())
            return false;
        // A box shown over the work closes as its buttons close it (Qt closes a dialog that is done): the work does
        // not use it. A modal window that is the work's own (or holds it) waits as any other.
        if (window->isModal() && !m_work.isOwnersWindow(window))
            return false;
        event->ignore();
        m_work.closeAskedOf(window);
        return true;
    }

private:
    WorkProgress& m_work;
};

void WorkProgress::keepClosesUnderBoxes()
{
    keepBlockedCloses();
}

void WorkProgress::closeAnswered(QWidget* window)
{
    closesHeld().removeAll(window);
}

void WorkProgress::holdHiddenForTests(bool held)
{
    heldHidden = held;
}

void WorkProgress::handlesCloseDuringWork(QWidget* window)
{
    window->setProperty(HandlesCloseProperty, true);
}

bool WorkProgress::isOwnersWindow(const QWidget* window) const
{
    for (const QWidget* part = m_owner; part; part = part->parentWidget()) {
        if (part == window)
            return true;
    }
    return false;
}

void WorkProgress::closeAskedOf(QWidget* window)
{
    if (!m_heldCloses.contains(window))
        m_heldCloses.append(window);
    if (isOwnersWindow(window)) {
        m_closeAsked = true;
        if (m_stoppable)
            cancel();
    }
}

WorkProgress::WorkProgress(QWidget* owner, const QString& title, const QString& label, Stop stop,
                           const QString& objectName)
    : m_guard(std::make_unique<CloseGuard>(*this)), m_owner(owner), m_stoppable(stop == Stop::Cancellable),
      m_label(label)
{
    ++workRunning;
    m_dialog = new StopAskingProgress(owner);
    ownWindow(m_dialog, owner);
    m_dialog->setObjectName(objectName);
    // Its own close is a cancel, for this work and any work around it.
    handlesCloseDuringWork(m_dialog);
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setLabelText(label);
    // "İptal", Esc and the progress's own close stop the work and leave the progress up, saying so; a work that
    // cannot stop takes none of them.
    QObject::disconnect(m_dialog, &QProgressDialog::canceled, nullptr, nullptr);
    if (stop == Stop::Cancellable) {
        m_dialog->setCancelButtonText(QStringLiteral("İptal"));
        QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, [this] { cancel(); });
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
    const bool shown = m_dialog && m_dialog->isVisible();
    // deleteLater would let the dialog take one more event after the work's window is gone.
    delete m_dialog.data();
    if (shown)
        activateAgain(m_owner);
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
    if (m_cancelled)
        return;
    m_cancelled = true;
    // Said at the press, not at the work's next question: a work that winds down may not ask for a while.
    showStopping();
}

void WorkProgress::stopNoLonger(const QString& label)
{
    m_stoppable = false;
    setLabel(label);
    if (!m_dialog)
        return;
    QObject::disconnect(m_dialog, &QProgressDialog::canceled, nullptr, nullptr);
    m_dialog->setCancelButton(nullptr);
    m_dialog->setLabelText(label);
}

void WorkProgress::showStopping()
{
    if (!m_dialog)
        return;
    // Until the work has returned: a busy bar, and nothing left to press.
    m_dialog->setLabelText(StoppingLabel);
    m_dialog->setRange(0, 0);
    if (auto* button = m_dialog->findChild<QPushButton*>())
        button->setEnabled(false);
}

void WorkProgress::answer()
{
    if (!m_dialog) { // its owner went: nobody is left to see the work
        m_cancelled = true;
        return;
    }
    if (m_dirty) {
        if (m_cancelled && m_stoppable) {
            showStopping();
        } else {
            const qint64 scale = m_total > LargestStep ? m_total / LargestStep + 1 : 1;
            m_dialog->setLabelText(m_label);
            m_dialog->setMaximum(int(m_total / scale));
            m_dialog->setValue(int(std::min(m_done, m_total) / scale));
        }
        m_dirty = false;
    }
    if (!m_dialog->isVisible() && !heldHidden && m_sinceStart.elapsed() >= ShowAfterMs)
        m_dialog->show();
    if (m_dialog->isVisible()) {
        // The modal progress takes the user's input alone.
        QCoreApplication::processEvents();
    } else {
        const InputDrop dropped;
        QCoreApplication::processEvents();
    }
    if (!m_dialog)
        m_cancelled = true;
}

} // namespace karven
