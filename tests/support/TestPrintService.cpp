/*
 * Runs a private cupsd for a test and drives it from outside. The constructor writes the
 * configuration into a temporary folder, starts the daemon in the foreground, and polls its unix
 * socket. Only once the socket accepts connections does it point CUPS_SERVER there and mark the
 * service started. Any failing step leaves its reason in m_failure and returns early. The later
 * calls add and reject queues and send the daemon signals through the administration programs or
 * kill(). They read jobs back from the spool, from lpstat, from IPP requests on the socket and
 * from the printed files. The destructor kills the daemon and puts CUPS_SERVER back as it was.
 */
#include "TestPrintService.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace karven::test {

namespace {

// Far above what a start or an administration command takes on a busy machine; only a broken installation meets it.
constexpr int commandMs = 30'000;

// The write counts only if every UTF-8 byte was written; a failed open or a short write gives
// false.
bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Whether something accepts connections on the unix socket at path.
bool listensAt(const QString& path)
{
    // Tests the socket by connecting to it and closing at once; any failure reads as not
    // listening.
    const QByteArray name = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zero-filled, so rejecting a path of sun_path's size or more keeps room for
    // the terminating zero byte.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

// A short folder under /tmp: a unix socket's path has room for about 100 bytes.
TestPrintService::TestPrintService(qint64 maxRequestBytes)
    : m_folder(QStringLiteral("/tmp/karven-cups-XXXXXX")), m_hadServer(qEnvironmentVariableIsSet("CUPS_SERVER")),
      m_server(qgetenv("CUPS_SERVER"))
{
    // With a path list given, findExecutable searches only /usr/sbin, so a cupsd found elsewhere
    // on PATH is not used.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    if (cupsd.isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")}).isEmpty()) {
        m_failure = QStringLiteral("cupsd or lpadmin is missing: run tools/install-deps.sh");
        return;
    }
    if (!m_folder.isValid()) {
        m_failure = QStringLiteral("no temporary folder");
        return;
    }
    // The five subfolders match the directories named in cups-files.conf below, plus printed/ for
    // the driver queues' output files.
    const QDir root(m_folder.path());
    for (const char* folder : {"spool", "cache", "state", "log", "printed"})
        root.mkpath(QString::fromLatin1(folder));
    // A service started by root runs a driver's filters as its user lp, who must reach the spool.
    QFile::setPermissions(root.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    const QString socket = root.filePath(QStringLiteral("cups.sock"));
    // The listen address is the socket file alone, so no network port is opened. The default
    // policy lets every request through without authentication. Job files and history are kept so
    // that jobDocument and jobAttribute can read them after the job ends.
    QString configuration = QStringLiteral("Listen %1\n"
                                           "LogLevel warn\n"
                                           "Browsing No\n"
                                           "WebInterface No\n"
                                           "DefaultAuthType None\n"
                                           "PreserveJobFiles Yes\n"
                                           "PreserveJobHistory Yes\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                           "  </Limit>\n</Policy>\n")
                                .arg(socket);
    // A value of 0 or below leaves MaxRequestSize out and keeps cupsd's own limit.
    if (maxRequestBytes > 0)
        configuration += QStringLiteral("MaxRequestSize %1\n").arg(maxRequestBytes);
    // Every writable directory and log lies under the temporary root. Filters and data come from
    // the system installation, and FileDevice Yes allows the file: device URIs the queues use.
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/spool\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "ServerBin /usr/lib/cups\n"
                                         "DataDir /usr/share/cups\n"
                                         "FileDevice Yes\n"
                                         "SystemGroup root\n")
                              .arg(root.path());
    // Both files must exist before cupsd starts, because its -c and -s arguments name them.
    if (!writeFile(root.filePath(QStringLiteral("cupsd.conf")), configuration) ||
        !writeFile(root.filePath(QStringLiteral("cups-files.conf")), files)) {
        m_failure = QStringLiteral("cannot write the service's configuration");
        return;
    }

    // The daemon's output goes straight to the test program's own output and error streams.
    m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
    // Should the test program die, the service goes with it.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // -f keeps cupsd in the foreground, so the QProcess follows the service itself rather than a
    // parent that exits at once.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("cupsd.conf")),
                          QStringLiteral("-s"), root.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted(commandMs)) {
        m_failure = QStringLiteral("cupsd did not start: %1").arg(m_cupsd.errorString());
        return;
    }
    // Polls every 50 ms until the socket accepts a connection or the deadline passes. The loop
    // also stops if cupsd exits, so a daemon that dies at once fails quickly.
    const QDeadlineTimer deadline(commandMs);
    bool listening = false;
    while (!listening && !deadline.hasExpired() && m_cupsd.state() == QProcess::Running) {
        listening = listensAt(socket);
        if (!listening)
            QThread::msleep(50);
    }
    if (!listening) {
        m_failure = QStringLiteral("cupsd does not listen on %1 (see %2)")
                        .arg(socket, root.filePath(QStringLiteral("log/error_log")));
        return;
    }
    // The client is redirected only after the service listens; before this the variable still
    // holds the earlier value.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    m_socket = socket;
    m_started = true;
}

TestPrintService::~TestPrintService()
{
    // A service that freeze() left stopped is continued before it is killed.
    if (m_cupsd.state() != QProcess::NotRunning) {
        ::kill(pid_t(m_cupsd.processId()), SIGCONT);
        m_cupsd.kill();
        m_cupsd.waitForFinished(commandMs);
    }
    // The variable is restored exactly, unset when it was unset before, even when start failed.
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_server);
    else
        qunsetenv("CUPS_SERVER");
}

// Runs one administration command synchronously and inherits CUPS_SERVER, so the command talks to
// this service.
bool TestPrintService::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(commandMs);
    if (!finished)
        process.kill();
    // Success needs all three: the command finished within the time limit, it exited normally, and
    // its exit code was 0. On failure the command line and its merged output overwrite m_failure.
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        m_failure = QStringLiteral("%1 %2: %3")
                        .arg(program, arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
    return ok;
}

// The -d call runs only when asDefault is set and the queue was created, so a failed lpadmin -p
// stops both.
bool TestPrintService::addPrinter(const QString& name, bool asDefault, const QStringList& options)
{
    // -E after -p: the queue is enabled and accepts jobs.
    return run(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-p"), name, QStringLiteral("-v"),
                                                      QStringLiteral("file:/dev/null"), QStringLiteral("-E")} +
                                              options) &&
           (!asDefault || run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}));
}

bool TestPrintService::addRollPrinter(const QString& name)
{
    return addDriverPrinter(name, QStringLiteral("roll-printer.ppd"));
}

bool TestPrintService::addDriverPrinter(const QString& name, const QString& ppdFile)
{
    // Each driver queue writes to printed/<name>, which printedOutput reads back.
    const QString output = QDir(m_folder.path()).filePath(QStringLiteral("printed/") + name);
    return run(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("file:") + output,
                QStringLiteral("-P"), QStringLiteral(KARVEN_TEST_SUPPORT_DIR "/") + ppdFile, QStringLiteral("-E")});
}

bool TestPrintService::rejectJobs(const QString& name)
{
    // The reason text is the one the service reports for the rejecting queue.
    return run(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("Kağıt bitti"), name});
}

bool TestPrintService::pause(const QString& name)
{
    return run(QStringLiteral("cupsdisable"), {name});
}

void TestPrintService::freeze()
{
    ::kill(pid_t(m_cupsd.processId()), SIGSTOP);
}

void TestPrintService::thaw()
{
    ::kill(pid_t(m_cupsd.processId()), SIGCONT);
}

void TestPrintService::stop()
{
    ::kill(pid_t(m_cupsd.processId()), SIGCONT);
    m_cupsd.kill();
    m_cupsd.waitForFinished(commandMs);
}

QByteArray TestPrintService::jobDocument(int job) const
{
    // The spool name has the job number padded to five digits: job 7 reads spool/d00007-001. A
    // missing or unreadable file gives an empty array.
    QFile file(QDir(m_folder.path()).filePath(QStringLiteral("spool/d%1-001").arg(job, 5, 10, QLatin1Char('0'))));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestPrintService::jobList() const
{
    QProcess process;
    // The result is not checked: a timeout or failure gives whatever standard output was read,
    // possibly empty.
    process.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")});
    process.waitForFinished(commandMs);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QStringList TestPrintService::jobAttribute(int job, const char* name) const
{
    // By the socket's own path: the client library keeps the server a thread first asked for, which may be an earlier
    // test's.
    const QByteArray socket = m_socket.toLocal8Bit();
    // The socket's path is passed as the host, so this connection always reaches this service,
    // whatever the client library has cached.
    http_t* http =
        httpConnect2(socket.constData(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, commandMs, nullptr);
    if (!http)
        return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
    // cupsDoRequest takes ownership of the request and frees it; only the response is deleted
    // below.
    ipp_t* response = cupsDoRequest(http, request, "/");
    QStringList values;
    // IPP_TAG_ZERO matches the attribute whatever its value tag. A missing response or attribute
    // gives an empty list.
    ipp_attribute_t* attribute = response ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr;
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
        // Enum and integer values become decimal text, as job-state 9 gives "9"; every other tag
        // is read as a string.
        if (ippGetValueTag(attribute) == IPP_TAG_ENUM || ippGetValueTag(attribute) == IPP_TAG_INTEGER)
            values.append(QString::number(ippGetInteger(attribute, i)));
        else
            values.append(QString::fromUtf8(ippGetString(attribute, i, nullptr)));
    }
    ippDelete(response);
    httpClose(http);
    return values;
}

bool TestPrintService::waitUntilDone(int job) const
{
    // Far above what a driver's filter takes on a busy machine.
    const QDeadlineTimer guard(120'000);
    while (!guard.hasExpired()) {
        const QStringList state = jobAttribute(job, "job-state");
        // IPP job states from canceled (7) upward are the finished ones: canceled, aborted and
        // completed. An empty list, as from a failed connection, just polls again.
        if (!state.isEmpty() && state.first().toInt() >= IPP_JSTATE_CANCELED)
            return true;
        QThread::msleep(50);
    }
    return false;
}

QByteArray TestPrintService::printedOutput(const QString& name) const
{
    // Reads the file of a queue made by addDriverPrinter or addRollPrinter; empty when nothing was
    // printed there.
    QFile file(QDir(m_folder.path()).filePath(QStringLiteral("printed/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace karven::test
