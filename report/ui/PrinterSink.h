#pragma once

#include "report/PrintService.h"
#include "report/ReportData.h"
#include "report/ReportLayout.h"
#include "report/ReportPages.h"
#include "report/ReportTemplate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace karven {

// An answer of the print service to come (a job's, a printer list's): the work that asks runs beside the window and
// sets it; or the bound runs out first and the answer is the one for silence. The first answer set holds.
template <class Answer> class PrintServiceAnswer : public std::enable_shared_from_this<PrintServiceAnswer<Answer>>
{
public:
    PrintServiceAnswer(QDeadlineTimer deadline, Answer silence) : m_deadline(deadline), m_silence(std::move(silence)) {}

    static std::shared_ptr<PrintServiceAnswer> known(Answer answer)
    {
        auto pending = std::make_shared<PrintServiceAnswer>(QDeadlineTimer(0), answer);
        pending->set(std::move(answer));
        return pending;
    }

    void set(Answer answer)
    {
        std::function<void(const Answer&)> told;
        QPointer<QObject> context;
        {
            const std::lock_guard lock(m_mutex);
            if (m_answer)
                return;
            m_answer = answer;
            told = std::move(m_told);
            context = m_context;
        }
        m_abandoned = true;
        m_known.notify_all();
        if (told)
            tell(context, std::move(told), std::move(answer));
    }

    std::optional<Answer> answer() const
    {
        const std::lock_guard lock(m_mutex);
        return m_answer;
    }

    // Waits at most ms for the answer; past the bound, the answer is silence's. True once the answer is known.
    bool waitFor(int ms)
    {
        {
            std::unique_lock lock(m_mutex);
            if (m_known.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_answer.has_value(); }))
                return true;
        }
        if (!m_deadline.hasExpired())
            return false;
        set(m_silence);
        return true;
    }

    // told runs on the window's thread once the answer is known, or once the bound ran out, and not at all when
    // context is gone by then; at once when the answer is known already. Called on the window's thread.
    void whenKnown(QObject* context, std::function<void(const Answer&)> told)
    {
        if (!context)
            context = QCoreApplication::instance();
        std::optional<Answer> now;
        {
            const std::lock_guard lock(m_mutex);
            now = m_answer;
            if (!now) {
                m_told = told;
                m_context = context;
            }
        }
        if (now) {
            told(*now);
            return;
        }
        // The bound holds even when the work beside the window cannot give up by itself.
        QTimer::singleShot(std::max<qint64>(0, m_deadline.remainingTime()), context, [weak = this->weak_from_this()] {
            if (const auto pending = weak.lock())
                pending->set(pending->m_silence);
        });
    }

    // Set once the answer is known: the work beside the window gives up then.
    const std::atomic_bool* abandoned() const { return &m_abandoned; }

private:
    static void tell(const QPointer<QObject>& context, std::function<void(const Answer&)> told, Answer answer)
    {
        // Told on the window's thread; a program on its way out hears nothing.
        QCoreApplication* const application = QCoreApplication::instance();
        if (!application)
            return;
        QMetaObject::invokeMethod(
            application,
            [context, told = std::move(told), answer = std::move(answer)] {
                if (context)
                    told(answer);
            },
            Qt::QueuedConnection);
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_known;
    std::optional<Answer> m_answer;
    std::function<void(const Answer&)> m_told;
    QPointer<QObject> m_context;
    std::atomic_bool m_abandoned = false;
    QDeadlineTimer m_deadline;
    Answer m_silence;
};

using PendingPrint = PrintServiceAnswer<PrintAnswer>;
using PendingPrinterList = PrintServiceAnswer<PrinterList>;

// How long the program waits on the print service for a job or a printer list before it says the service does
// not answer: far above what a job to a working service takes on a busy machine.
int printServiceBoundMs();
// Tests only: a shorter bound; 0 puts the program's back.
void setPrintServiceBoundForTests(int ms);

// Where printed reports go. The program prints through the system's print service; tests install a fake that
// records what would have been printed.
class PrinterSink
{
public:
    virtual ~PrinterSink() = default;
    // Hands every page to the named printer without a print dialog ("Default" or an empty name: the system's
    // default printer). The pages are painted now (keepGoing is told each page painted, for a progress; its answer
    // is not heeded once the job is begun); the service is asked beside the window, and the answer comes later.
    virtual std::shared_ptr<PendingPrint> start(const ReportPages& pages, const QString& printerName,
                                                const ReportKeepGoing& keepGoing = {}) = 0;
    // The printers one can choose, by name, in the service's order; asked beside the window.
    virtual std::shared_ptr<PendingPrinterList> listPrinters() = 0;

    // Prints and waits for the service's answer, letting the window answer through keepGoing (a progress's) while
    // it waits: the wait ends with the answer or with the bound.
    PrintAnswer print(const ReportPages& pages, const QString& printerName, const ReportKeepGoing& keepGoing);
};

// The sink in force: the system's printers unless one was installed.
PrinterSink& printerSink();
// Installs a sink (the caller keeps ownership); nullptr puts the system's printers back.
void setPrinterSink(PrinterSink* sink);

// Paints the pages to PDF and hands it to the print service through its client library (libcups), which tells
// what the service answered for the job; Qt's print engine does not.
class SystemPrinterSink : public PrinterSink
{
public:
    std::shared_ptr<PendingPrint> start(const ReportPages& pages, const QString& printerName,
                                        const ReportKeepGoing& keepGoing = {}) override;
    std::shared_ptr<PendingPrinterList> listPrinters() override;
};

// A printed report: lays it out now, then prints it without a dialog through the printer sink, waiting for the
// service's answer through keepGoing. A layout that fails prints nothing (NotMade with the layout's reason).
PrintAnswer printReport(const ReportTemplate& report, const ReportData& data, const QString& printerName,
                        const ReportKeepGoing& keepGoing);

} // namespace karven
