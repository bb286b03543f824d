#pragma once

#include "report/ui/ReportPreview.h"
#include "report/ui/ReportWork.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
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

// Presses "İptal" on the report's progress if it shows, keeping what it said and the button's text; false when no
// progress shows.
inline bool pressShownReportCancel(QString* label, QString* cancelText)
{
    QProgressDialog* progress = shownReportProgress();
    if (!progress)
        return false;
    *label = progress->labelText();
    if (auto* cancel = progress->findChild<QPushButton*>()) {
        *cancelText = cancel->text();
        cancel->click();
    }
    return true;
}

// Holds a report's work at its first page until its progress has shown, then presses the progress's "İptal" at the
// second page, as a user who waited for it; what the progress said then is kept. work: which of the works that
// follow (1 for the first: a layout; 2 for what follows it, e.g. the printing of the pages laid out).
class CancelFromTheProgress
{
public:
    explicit CancelFromTheProgress(int work = 1)
    {
        ReportWork::setPageObserverForTests([this, work](int page) {
            if (page == 1)
                ++works;
            if (works != work)
                return;
            if (page == 1) {
                QTest::qWait(450); // the progress shows once the work has run this long
            } else if (page == 2) {
                if (!pressShownReportCancel(&label, &cancelText))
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
    int lastPage = 0;
    int works = 0;
};

// Holds a report's read at its first row until its progress has shown, then presses the progress's "İptal" at the
// second row, as a user who waited for it; what the progress said then, the last row read and the pages laid out are
// kept.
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
    }
    ~CancelDuringTheRead()
    {
        ReportWork::setRowObserverForTests({});
        ReportWork::setPageObserverForTests({});
    }
    CancelDuringTheRead(const CancelDuringTheRead&) = delete;
    CancelDuringTheRead& operator=(const CancelDuringTheRead&) = delete;

    QString label;
    QString cancelText;
    qint64 lastRow = 0;
    int pagesLaidOut = 0;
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
