/*
 * Drives one progress window through a report's steps. It turns the report layer's page and row
 * callbacks into label and bar updates, and into the yes/no that keeps the work going. keepGoing,
 * rowRead, the picture wait in layOut and the letGo slices all end in answer(). setStep and
 * keepGoing share m_page and m_pageCount. Process-wide test hooks, empty unless a test sets them,
 * run before the window answers.
 */
#include "report/ui/ReportWork.h"

#include "report/ReportPictures.h"
#include "report/ReportRelease.h"

#include "platform/ListRelease.h"

#include <QLocale>
#include <QThread>

namespace karven {

namespace {

// Function-local statics shared by every ReportWork; while empty, the calls that check them are
// skipped.
std::function<void(int)>& pageObserver()
{
    static std::function<void(int)> observer;
    return observer;
}

std::function<void(qint64)>& rowObserver()
{
    static std::function<void(qint64)> observer;
    return observer;
}

std::function<void()>& letGoObserver()
{
    static std::function<void()> observer;
    return observer;
}

// Reading and Layout give the same heading, so the window title does not change when setStep moves
// a report from its read to its layout.
QString title(ReportWork::Step step)
{
    switch (step) {
    case ReportWork::Step::Reading:
        return QStringLiteral("Rapor hazırlanıyor...");
    case ReportWork::Step::Layout:
        return QStringLiteral("Rapor hazırlanıyor...");
    case ReportWork::Step::Pdf:
        return QStringLiteral("PDF kaydediliyor...");
    case ReportWork::Step::Printing:
        return QStringLiteral("Yazdırılıyor...");
    }
    return QString();
}

} // namespace

ReportWork::ReportWork(QWidget* owner, Step step, int pageCount, WorkProgress::Stop stop)
    : m_progress(owner, QStringLiteral("KARVEN"), title(step), stop, QStringLiteral("raporIlerleme")), m_step(step),
      m_pageCount(pageCount)
{
    // The quiet period in answer() counts from when the work was created, not from each step.
    m_started.start();
}

void ReportWork::setStep(Step step, int pageCount)
{
    m_step = step;
    m_pageCount = pageCount;
    // Resetting makes the first page of the new step differ from m_page. Without it, a layout
    // ending on page 1 followed by a PDF starting at page 1 would not redraw.
    m_page = 0;
    m_progress.setLabel(title(step));
    m_progress.setProgress(0, pageCount);
}

ReportKeepGoing ReportWork::keepGoing()
{
    // The lambda holds this, so it may be called only while this ReportWork exists. Only a new
    // page number redraws. With m_pageCount 12, page 3 shows "Sayfa 3 / 12" and sets the bar to 3
    // of 12; with 0 it shows "Sayfa 3".
    return [this](int page) {
        if (page != m_page) {
            m_page = page;
            const QString done = m_pageCount > 0 ? QStringLiteral("Sayfa %1 / %2").arg(page).arg(m_pageCount)
                                                 : QStringLiteral("Sayfa %1").arg(page);
            m_progress.setLabel(title(m_step) + QLatin1Char('\n') + done);
            m_progress.setProgress(page, m_pageCount);
            if (pageObserver())
                pageObserver()(page);
        }
        return answer();
    };
}

bool ReportWork::rowRead()
{
    // Rows count from 1, and the label is rewritten on rows 1, 257, 513 and so on, with the count
    // in Turkish digit grouping.
    ++m_rows;
    // Redrawn by answer() a few times a second at most.
    if (m_rows % 256 == 1)
        m_progress.setLabel(title(m_step) + QLatin1Char('\n') +
                            QStringLiteral("%1 satır okundu").arg(QLocale(QLocale::Turkish).toString(m_rows)));
    if (rowObserver())
        rowObserver()(m_rows);
    return answer();
}

bool ReportWork::layOut(const ReportTemplate& report, const ReportData& data, ReportPages* pages, QString* error)
{
    // A picture that could not be decoded prints as nothing, as at the till: only a stop ends the work.
    const ReportPicturesPrepare wait = [this](const QList<ReportPictureWanted>& pictures, QString* problem) {
        // Polls every 5 ms until the queued pictures are all decoded, answering each time. A stop
        // clears problem, so the caller sees false with an empty error.
        const std::shared_ptr<ReportPicturesQueued> queued = queueReportPictures(pictures);
        while (queued->left > 0) {
            if (!answer()) {
                problem->clear();
                return false;
            }
            QThread::msleep(5);
        }
        // The report is laid out again after the pictures, so its page callbacks start from 1
        // again; zero lets page 1 redraw.
        m_page = 0;
        return true;
    };
    return layoutReportWithPictures(report, data, QDateTime::currentDateTime(), pages, error, keepGoing(), wait);
}

bool ReportWork::answer()
{
    // Work done in a moment (a receipt, a label) never lets the window take a turn in between, as before.
    constexpr int quietMs = 250;
    // For example, a receipt done in 40 ms only ever reads the cancel flag and never lets the
    // window take a turn; after 250 ms, m_progress.keepGoing() decides.
    if (m_started.elapsed() < quietMs)
        return !m_progress.cancelled();
    return m_progress.keepGoing();
}

void ReportWork::letGo(QList<QVariantMap>& rows)
{
    // answer()'s result is dropped between slices, so a cancel does not stop the freeing.
    releaseInSlices(rows, [this] { sliceLetGo(); });
}

void ReportWork::letGo(ReportData& data)
{
    releaseReportData(data, [this] { sliceLetGo(); });
}

void ReportWork::sliceLetGo()
{
    if (letGoObserver())
        letGoObserver()();
    answer();
}

// Replaces the shared hook for all works; an empty function turns it off.
void ReportWork::setPageObserverForTests(const std::function<void(int page)>& observer)
{
    pageObserver() = observer;
}

void ReportWork::setRowObserverForTests(const std::function<void(qint64 row)>& observer)
{
    rowObserver() = observer;
}

void ReportWork::setLetGoObserverForTests(const std::function<void()>& observer)
{
    letGoObserver() = observer;
}

} // namespace karven
