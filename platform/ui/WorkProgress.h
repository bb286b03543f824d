#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace karven {

// The progress of work that runs in the window's thread and answers the window now and then (reading a workbook,
// laying out a long report, writing many rows). Nothing shows for the first 400 ms; then an application-modal
// progress with "İptal" (when the work can stop without leaving anything half done) appears over owner.
//
// Until it shows, the user's clicks and keys wait: a click meant for the window must not start other work while
// this runs. A window that may be closed from outside (its ×) calls cancel() from its close event and closes
// once the work has returned, never while it runs (see running()).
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
    // whether the work should go on. False once "İptal" (or Esc) was pressed or cancel() called.
    bool keepGoing();
    // The figures shown; total 0 shows a busy bar. Cheap to call per row: the bar is redrawn by keepGoing().
    void setProgress(qint64 done, qint64 total);
    void setLabel(const QString& label);
    // Asks the work to stop at its next keepGoing().
    void cancel();
    bool cancelled() const { return m_cancelled; }

    // Whether any work with a progress runs in this program now: a window's close event asks it.
    static bool running();

private:
    void answer();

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
