#include "report/ui/ReportWork.h"

namespace karven {

namespace {

std::function<void(int)>& pageObserver()
{
    static std::function<void(int)> observer;
    return observer;
}

QString title(ReportWork::Step step)
{
    switch (step) {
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
    m_started.start();
}

ReportKeepGoing ReportWork::keepGoing()
{
    return [this](int page) {
        const QString done = m_pageCount > 0 ? QStringLiteral("Sayfa %1 / %2").arg(page).arg(m_pageCount)
                                             : QStringLiteral("Sayfa %1").arg(page);
        m_progress.setLabel(title(m_step) + QLatin1Char('\n') + done);
        m_progress.setProgress(page, m_pageCount);
        if (pageObserver())
            pageObserver()(page);
        // Work done in a moment (a receipt, a label) never lets the window take a turn in between, as before.
        constexpr int quietMs = 250;
        if (m_started.elapsed() < quietMs)
            return !m_progress.cancelled();
        return m_progress.keepGoing();
    };
}

void ReportWork::setPageObserverForTests(const std::function<void(int page)>& observer)
{
    pageObserver() = observer;
}

} // namespace karven
