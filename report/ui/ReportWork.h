#pragma once

#include "report/ReportLayout.h"

#include "platform/ui/WorkProgress.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>

class QWidget;

namespace karven {

// The progress of a report's long work in a window (laying it out, writing its PDF, printing it), page by page,
// with "İptal": what the report layer is handed as its keepGoing.
class ReportWork
{
public:
    enum class Step { Layout, Pdf, Printing };

    // pageCount: the pages the work goes through, 0 while they are not known (a layout). Work that cannot be taken
    // back once begun (a print job) shows no "İptal".
    ReportWork(QWidget* owner, Step step, int pageCount = 0, WorkProgress::Stop stop = WorkProgress::Stop::Cancellable);

    ReportKeepGoing keepGoing();
    void cancel() { m_progress.cancel(); }
    bool cancelled() const { return m_progress.cancelled(); }

    // Tests only: called with each page as the work of any report reaches it, before the window answers; a test
    // holds the work there while it looks at the window. Empty puts things back.
    static void setPageObserverForTests(const std::function<void(int page)>& observer);

private:
    WorkProgress m_progress;
    QElapsedTimer m_started;
    Step m_step;
    int m_pageCount;
};

} // namespace karven
