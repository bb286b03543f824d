#pragma once

#include "report/ReportLayout.h"
#include "report/ReportPages.h"

#include "platform/ui/WorkProgress.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace karven {

// The progress of a report's long work in a window (reading its rows, laying it out, writing its PDF, printing it),
// page by page, with "İptal": what the report layer is handed as its keepGoing. One progress follows a report from
// the click that asks for it (its rows read) to its preview (setStep).
class ReportWork
{
public:
    enum class Step { Reading, Layout, Pdf, Printing };

    // pageCount: the pages the work goes through, 0 while they are not known (a layout). Work that cannot be taken
    // back once begun (a print job) shows no "İptal".
    ReportWork(QWidget* owner, Step step, int pageCount = 0, WorkProgress::Stop stop = WorkProgress::Stop::Cancellable);

    // The same progress goes on with the next step.
    void setStep(Step step, int pageCount = 0);
    // Asked with each page: a page asked again (work within it) only lets the window answer.
    ReportKeepGoing keepGoing();
    // Asked with each row read (Step::Reading): counts it and lets the window answer; false once cancelled.
    bool rowRead();
    std::function<bool()> rowKeepGoing()
    {
        return [this] { return rowRead(); };
    }
    // Lets the window answer within a step that counts nothing; false once cancelled.
    bool answer();
    // Lays the report out as layoutReport does, asking keepGoing(). The pictures it finds not ready are decoded beside
    // the window first, while it answers, and it is laid out again with them: a preview or a label run prints its
    // pictures the first time too. A stop gives false with an empty error.
    bool layOut(const ReportTemplate& report, const ReportData& data, ReportPages* pages, QString* error);
    // Called after each slice of the rows a stopped read lets go (ProductStore::listingRows): answers as letGo does.
    std::function<void()> letGoBetween()
    {
        return [this] { sliceLetGo(); };
    }
    // Lets go of rows (of data, which is empty afterwards) a slice at a time, answering between slices: a whole
    // catalogue's rows take seconds to free. Done whole whether or not the work was cancelled meanwhile; the caller
    // asks cancelled() afterwards.
    void letGo(QList<QVariantMap>& rows);
    void letGo(ReportData& data);
    void cancel() { m_progress.cancel(); }
    // The progress itself, for a window that tells its work of its own close.
    WorkProgress& progress() { return m_progress; }
    bool cancelled() const { return m_progress.cancelled(); }

    // Tests only: called with each page as the work of any report reaches it, before the window answers; a test
    // holds the work there while it looks at the window. Empty puts things back.
    static void setPageObserverForTests(const std::function<void(int page)>& observer);
    // Tests only: called with each row as a report's read reaches it (1 for the first).
    static void setRowObserverForTests(const std::function<void(qint64 row)>& observer);
    // Tests only: called after each slice of rows a work lets go, before the window answers.
    static void setLetGoObserverForTests(const std::function<void()>& observer);

private:
    void sliceLetGo();

    WorkProgress m_progress;
    QElapsedTimer m_started;
    Step m_step;
    int m_pageCount;
    int m_page = 0;
    qint64 m_rows = 0;
};

} // namespace karven
