#pragma once

#include "report/ui/ReportPreview.h"
#include "report/ui/ReportWork.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

namespace karven::test {

// The progress of a report's work, while it shows.
inline QProgressDialog* shownReportProgress()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("raporIlerleme") && widget->isVisible())
            return qobject_cast<QProgressDialog*>(widget);
    }
    return nullptr;
}

// How the user stops a report's work from its progress.
enum class StopBy { Cancel, Escape };

// Presses "İptal" (or Esc) on the report's progress if it shows, keeping what it said and the button's text, and
// what it says right after the press when labelAfter is given; false when no progress shows.
inline bool pressShownReportCancel(QString* label, QString* cancelText, QString* labelAfter = nullptr,
                                   StopBy by = StopBy::Cancel)
{
    QProgressDialog* progress = shownReportProgress();
    if (!progress)
        return false;
    *label = progress->labelText();
    if (auto* cancel = progress->findChild<QPushButton*>()) {
        *cancelText = cancel->text();
        if (by == StopBy::Escape)
            QTest::keyClick(progress, Qt::Key_Escape);
        else
            cancel->click();
    }
    if (labelAfter)
        *labelAfter = progress->labelText();
    return true;
}

// Holds a report's work at its first page until its progress has shown, then presses the progress's "İptal" at the
// second page, as a user who waited for it; what the progress said then is kept. work: which of the works that
// follow (1 for the first: a layout; 2 for what follows it, e.g. the printing of the pages laid out).
class CancelFromTheProgress
{
public:
    explicit CancelFromTheProgress(int work = 1, StopBy by = StopBy::Cancel)
    {
        ReportWork::setPageObserverForTests([this, work, by](int page) {
            if (page == 1)
                ++works;
            if (works != work)
                return;
            if (page == 1) {
                QTest::qWait(450); // the progress shows once the work has run this long
            } else if (page == 2) {
                if (!pressShownReportCancel(&label, &cancelText, &labelAfter, by))
                    return;
                QTest::qWait(60); // lets the work look at its progress again
            }
            lastPage = page;
        });
    }
    ~CancelFromTheProgress() { ReportWork::setPageObserverForTests({}); }
    CancelFromTheProgress(const CancelFromTheProgress&) = delete;
    CancelFromTheProgress& operator=(const CancelFromTheProgress&) = delete;

    QString label;
    QString cancelText;
    QString labelAfter; // right after the press
    int lastPage = 0;
    int works = 0;
};

// Follows the rows a report's work lets go, a slice at a time: what the progress says at each slice and whether the
// window answered since the slice before. Each slice is held a moment, as a slice of a whole catalogue's rows takes
// one. AtFirstSlice holds the first work at its first page until its progress has shown and presses "İptal" at the
// first slice, keeping what the progress said right after; JustFollow leaves the pages to another driver.
class FollowTheRowsLetGo
{
public:
    enum class Press { JustFollow, AtFirstSlice };

    explicit FollowTheRowsLetGo(Press press)
    {
        if (press == Press::AtFirstSlice) {
            ReportWork::setPageObserverForTests([this](int page) {
                if (page == 1 && ++m_works == 1)
                    QTest::qWait(450); // the progress shows once the work has run this long
            });
        }
        QObject::connect(&m_answers, &QTimer::timeout, [this] { ++m_answered; });
        m_answers.start(0);
        ReportWork::setLetGoObserverForTests([this, press] {
            ++slices;
            QProgressDialog* progress = shownReportProgress();
            if (slices > 1 && m_answered > m_answeredBefore)
                ++answeredBetween;
            if (press == Press::AtFirstSlice && slices == 1) {
                QString before;
                QString cancelText;
                pressShownReportCancel(&before, &cancelText, &labelAfter);
            }
            labels << (progress ? progress->labelText() : QString());
            m_answeredBefore = m_answered;
            QThread::msleep(60); // a slice's own work
        });
    }
    ~FollowTheRowsLetGo()
    {
        ReportWork::setPageObserverForTests({});
        ReportWork::setLetGoObserverForTests({});
    }
    FollowTheRowsLetGo(const FollowTheRowsLetGo&) = delete;
    FollowTheRowsLetGo& operator=(const FollowTheRowsLetGo&) = delete;

    int slices = 0;
    int answeredBetween = 0; // slices after the first with an answer of the window since the slice before
    QStringList labels;      // what the progress said at each slice (empty when it did not show)
    QString labelAfter;

private:
    QTimer m_answers;
    int m_works = 0;
    int m_answered = 0;
    int m_answeredBefore = 0;
};

// Holds a report's read at its first row until its progress has shown, then presses the progress's "İptal" at the
// second row, as a user who waited for it; what the progress said then, the last row read, the pages laid out and
// the slices of rows let go are kept.
class CancelDuringTheRead
{
public:
    CancelDuringTheRead()
    {
        ReportWork::setRowObserverForTests([this](qint64 row) {
            if (row == 1) {
                QTest::qWait(450); // the progress shows once the work has run this long
            } else if (row == 2) {
                pressShownReportCancel(&label, &cancelText);
                QTest::qWait(60); // lets the work look at its progress again
            }
            lastRow = row;
        });
        ReportWork::setPageObserverForTests([this](int page) { pagesLaidOut = page; });
        ReportWork::setLetGoObserverForTests([this] { ++slicesLetGo; });
    }
    ~CancelDuringTheRead()
    {
        ReportWork::setRowObserverForTests({});
        ReportWork::setPageObserverForTests({});
        ReportWork::setLetGoObserverForTests({});
    }
    CancelDuringTheRead(const CancelDuringTheRead&) = delete;
    CancelDuringTheRead& operator=(const CancelDuringTheRead&) = delete;

    QString label;
    QString cancelText;
    qint64 lastRow = 0;
    int pagesLaidOut = 0;
    int slicesLetGo = 0; // of the rows read, let go under the progress
};

// While it lives, answers the first report preview that becomes the modal window with answer, however long the work
// before it takes. It looks again and again: the work turns the event loop under its progress, so a single look
// queued at the click could come before the preview and leave it open for nobody to close.
class WhenPreviewShows
{
public:
    explicit WhenPreviewShows(std::function<void(ReportPreview*)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
            if (!preview || m_shown)
                return;
            m_shown = true;
            m_timer.stop();
            m_answer(preview);
        });
        m_timer.start(10);
    }
    bool shown() const { return m_shown; }

private:
    std::function<void(ReportPreview*)> m_answer;
    QTimer m_timer;
    bool m_shown = false;
};

} // namespace karven::test
