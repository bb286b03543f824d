#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace karven::test {

// A print service of the test's own: cupsd with its configuration, spool and socket in a temporary folder, queues
// that throw their output away (file:/dev/null) and keep each job's document in the spool for the test to read.
// The program's client is pointed at it (CUPS_SERVER) while this lives; cupsd is killed when this goes, and with the
// test program should that die first. Needs cupsd and the CUPS client programs (tools/install-deps.sh); without
// them started() is false and failure() says why: the tests fail then, never pass unseen.
class TestPrintService
{
public:
    // maxRequestBytes, when above 0, is the largest request the service takes (its MaxRequestSize): a job is created
    // and its document, larger, refused.
    explicit TestPrintService(qint64 maxRequestBytes = 0);
    ~TestPrintService();
    TestPrintService(const TestPrintService&) = delete;
    TestPrintService& operator=(const TestPrintService&) = delete;

    bool started() const { return m_started; }
    QString failure() const { return m_failure; }

    // Queue administration through the service's own programs, as a shop's desktop does it. lpadmin's own options
    // (a default paper: "-o", "media-default=…") follow the queue's.
    bool addPrinter(const QString& name, bool asDefault = false, const QStringList& options = {});
    // A roll printer with a driver of its own (tests/support/roll-printer.ppd: 58 × 210 mm paper by default, a
    // 78 × 38 mm label of the driver's own measure, custom sizes up to 80 mm wide) that passes the job on as PDF, at
    // the paper the service chose, to a file of the test's own (printedOutput).
    bool addRollPrinter(const QString& name);
    // A printer with another driver of the tests' own (a file in tests/support, as roll-printer.ppd): the same road
    // to printedOutput, its paper the driver's.
    bool addDriverPrinter(const QString& name, const QString& ppdFile);
    bool rejectJobs(const QString& name); // cupsreject: the desktop's "rejecting jobs"
    bool pause(const QString& name);      // cupsdisable: jobs are taken and wait

    // SIGSTOP and SIGCONT: a service that hangs without going away.
    void freeze();
    void thaw();
    // Ends the service (a stopped service); the socket's file stays, refusing connections.
    void stop();

    // The document of job, as the service keeps it in its spool.
    QByteArray jobDocument(int job) const;
    // The service's jobs of every state, as "lpstat -W all -o" lists them.
    QString jobList() const;
    // The values of the job's attribute name (its "media", its "job-state"), as the service keeps them.
    QStringList jobAttribute(int job, const char* name) const;
    // Waits until the service is done with the job (completed, aborted or cancelled); false at the guard's deadline.
    bool waitUntilDone(int job) const;
    // What the printer's file (a driver's queue) last received.
    QByteArray printedOutput(const QString& name) const;

private:
    bool run(const QString& program, const QStringList& arguments);

    QTemporaryDir m_folder;
    QString m_socket;
    QProcess m_cupsd;
    bool m_started = false;
    QString m_failure;
    bool m_hadServer = false;
    QByteArray m_server;
};

} // namespace karven::test
