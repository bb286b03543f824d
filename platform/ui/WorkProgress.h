#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace karven {

// The progress of work that runs in the window's thread and answers the window now and then (reading a workbook,
// laying out a long report, writing many rows). Nothing shows for the first 400 ms; then an application-modal
// progress with "İptal" (when the work can stop without leaving anything half done) appears over owner. "İptal",
// Esc and the progress's own close ask the work to stop; the progress then stays up, saying "Durduruluyor…", for
// as long as the work winds down (it goes on asking keepGoing(), so the window answers), and goes with the work.
//
// The user's clicks, keys, wheel turns and touches that reach a window before the progress shows are dropped, not
// delivered after the work: a click or key meant for the screen as it was must not act later on a screen the work
// has changed (a cashier's second click, a key that starts other work). Once the modal progress shows, the system
// drops input to the windows under it the same way.
//
// A window's close is not such input and is kept, the window manager's (its ×, Alt+F4) on X11 too: before the
// progress shows, under it, and under a box shown before, during or after the work (see keepClosesUnderBoxes()).
// Through openbox some closes given under a long work's progress were lost all the same (13 of 40 in one trial, the
// work finishing whole): such a close may need repeating. No window closes while the work runs: a close of the
// owner's window (or one it lies in) stops the work and happens once the work has returned and no box is open over
// it; a close of another window happens then too (the progress's own close, like "İptal", stops the work). A window
// that handles a close during work itself (telling the work to stop from its own close event) says so with
// handlesCloseDuringWork().
//
// Once a progress that showed goes, the owner's window is active again (see activateAgain()).
class WorkProgress
{
public:
    enum class Stop { Cancellable, NotCancellable };

    WorkProgress(QWidget* owner, const QString& title, const QString& label, Stop stop = Stop::Cancellable,
                 const QString& objectName = QStringLiteral("workProgress"));
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Asked by the work as often as it likes: lets the window answer (a few times a second at most) and says
    // whether the work should go on. False once "İptal" (or Esc) was pressed or cancel() called; a work that
    // cannot return at once then (a file being written out) goes on asking until it does.
    bool keepGoing();
    // The figures shown; total 0 shows a busy bar. Cheap to call per row: the bar is redrawn by keepGoing().
    void setProgress(qint64 done, qint64 total);
    void setLabel(const QString& label);
    // Asks the work to stop at its next keepGoing().
    void cancel();
    bool cancelled() const { return m_cancelled; }
    // From now on the work cannot stop (its results are being made final): "İptal" goes, Esc and the progress's own
    // close no longer stop it, nor does a close of the owner's window (which still follows the work), and the label
    // says so.
    void stopNoLonger(const QString& label);
    bool stoppable() const { return m_stoppable; }

    // Whether a close of the owner's window was asked while the work ran (it follows once this is gone).
    bool closeAsked() const { return m_closeAsked; }

    // Whether any work with a progress runs in this program now: a window's close event asks it.
    static bool running();
    // window's own close event keeps what its work uses: its closes are not held back.
    static void handlesCloseDuringWork(QWidget* window);
    // From the first call on (a progress or a box makes it), the window manager's close of a window that a box or a
    // progress blocks is not dropped as Qt drops it: during work it is taken as above, else it happens once no box
    // is open over the window.
    static void keepClosesUnderBoxes();
    // window has just asked the user about its own close and had the answer: its closes held back meanwhile (the
    // window manager's, while the question's box blocked it) were answered with it and do not ask again. However
    // often a window was closed while held back, it closes once.
    static void closeAnswered(QWidget* window);

    // Tests only: while held, no progress shows, however long its work runs: a test that acts before the progress
    // shows does so by construction, not by the machine's speed. False puts things back.
    static void holdHiddenForTests(bool held);

private:
    class CloseGuard;
    friend class CloseGuard;

    void answer();
    // Whether window is the owner or one it lies in: its close stops the work.
    bool isOwnersWindow(const QWidget* window) const;
    void showStopping();
    void closeAskedOf(QWidget* window);

    std::unique_ptr<CloseGuard> m_guard;
    QList<QPointer<QWidget>> m_heldCloses;
    QPointer<QWidget> m_owner;
    bool m_stoppable = true;
    bool m_closeAsked = false;
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceAnswered;
    QElapsedTimer m_sinceStart;
    QString m_label;
    qint64 m_done = 0;
    qint64 m_total = 0;
    bool m_cancelled = false;
    bool m_dirty = true;
};

} // namespace karven
