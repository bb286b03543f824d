/*
 * Brings up a private X display for tests and drives whatever display the caller runs on.
 * X11Display starts Xvfb on a free display, then openbox, in an environment with its own temporary
 * home and runtime folders; every program started through it inherits that environment, and its
 * Processes stops them all when it goes. The free functions mostly run xdotool with this process's
 * own environment and read its output, and one opens its own connection to read the stacking list.
 * runDisabledTestOnX11 reruns one DISABLED_ test of this same binary inside a fresh display and
 * judges it by exit code and output.
 */
#include "X11Display.h"

#include "Hang.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace karven::test {

Processes::~Processes()
{
    // Stops processes newest first, so programs on the display end before the Xvfb they need; each
    // gets terminate and five seconds, then kill.
    for (auto it = m_started.rbegin(); it != m_started.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(5000)) {
            (*it)->kill();
            (*it)->waitForFinished();
        }
    }
}

QProcess& Processes::start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                           const QString& folder)
{
    // Each QProcess lives in a unique_ptr, so the returned reference stays valid as the vector
    // grows.
    m_started.push_back(std::make_unique<QProcess>());
    QProcess& process = *m_started.back();
    process.setProcessEnvironment(env);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    // Not waited for: the caller decides whether it must have started or ended.
    process.start(program, arguments);
    return process;
}

// Polls every 100 ms without running Qt events, so done must not depend on queued events. The
// condition is checked before the deadline, so with 0 ms a true condition returns true and a false
// one returns false after one check.
bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

namespace {

bool runXdotool(const QProcessEnvironment& env, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("xdotool"), arguments);
    // A hung xdotool is killed after twenty seconds and counts as a failure.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // Success needs a normal exit with code 0; output is filled even when it fails.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool xdotoolDid(const QStringList& arguments)
{
    // Uses this process's own environment, so xdotool talks to the DISPLAY the caller runs on, not
    // an X11Display's.
    return runXdotool(QProcessEnvironment::systemEnvironment(), arguments);
}

QString xdotoolOutput(const QStringList& arguments)
{
    QString output;
    return runXdotool(QProcessEnvironment::systemEnvironment(), arguments, &output) ? output : QString();
}

quint64 activeX11Window()
{
    QString output;
    if (!runXdotool(QProcessEnvironment::systemEnvironment(), {QStringLiteral("getactivewindow")}, &output))
        return 0;
    // Unparsable output also gives 0, the same value as a failed run.
    return output.toULongLong();
}

quint64 focusedX11Window()
{
    QString output;
    if (!runXdotool(QProcessEnvironment::systemEnvironment(), {QStringLiteral("getwindowfocus")}, &output))
        return 0;
    return output.toULongLong();
}

QList<quint64> stackedX11Windows()
{
    QList<quint64> stacked;
    // A connection of its own to the display named by DISPLAY, apart from Qt's; even a failed
    // connect must be disconnected to free it.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return stacked;
    }
    const char name[] = "_NET_CLIENT_LIST_STACKING";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* list = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (list && list->format == 32) {
            const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
            // The value length is in bytes, so a quarter of it is the window count for format 32.
            for (int i = 0; i < xcb_get_property_value_length(list) / 4; ++i)
                stacked.append(windows[i]);
        }
        std::free(list);
    }
    std::free(atom);
    xcb_disconnect(connection);
    return stacked;
}

bool stackedAbove(quint64 window, quint64 below)
{
    const QList<quint64> stacked = stackedX11Windows();
    const qsizetype at = stacked.indexOf(window);
    const qsizetype under = stacked.indexOf(below);
    // A larger index is higher up; with the list [10, 20, 30], 30 is above 10, 10 is not above 30,
    // and an unlisted window gives false.
    return at >= 0 && under >= 0 && at > under;
}

QString x11WindowName(quint64 window)
{
    return xdotoolOutput({QStringLiteral("getwindowname"), QString::number(window)});
}

QList<quint64> visibleX11Windows(const QString& pattern)
{
    QList<quint64> windows;
    const QString found =
        xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
    for (const QString& id : found.split(u'\n', Qt::SkipEmptyParts))
        windows.append(id.toULongLong());
    return windows;
}

quint64 waitForX11Window(const QString& pattern, int milliseconds)
{
    QList<quint64> windows;
    // The result of waitFor is ignored: on time-out the last search is empty and value(0) gives 0.
    waitFor([&] { return !(windows = visibleX11Windows(pattern)).isEmpty(); }, milliseconds);
    return windows.value(0);
}

quint64 boxWithTheKeyboard(const QString& name, const QList<quint64>& notThese, int milliseconds)
{
    quint64 box = 0;
    const bool came = waitFor(
        [&] {
            box = focusedX11Window();
            // The focused window must be new and carry exactly that title; x11WindowName runs only
            // when the first two checks hold.
            return box != 0 && !notThese.contains(box) && x11WindowName(box) == name;
        },
        milliseconds);
    if (came)
        return box;
    // What the screen held instead, for whoever reads the failure.
    const quint64 focused = focusedX11Window();
    // The name is escaped because --name takes a regular expression, so the count covers visible
    // windows whose title contains it.
    std::fprintf(stderr, "no window named \"%s\" took the keyboard; it is in \"%s\", and %d such window(s) show\n",
                 qPrintable(name), qPrintable(x11WindowName(focused)),
                 int(visibleX11Windows(QRegularExpression::escape(name)).size()));
    return 0;
}

QSize x11ScreenSize()
{
    // Expects width and height separated by one space: "1024 768" gives QSize(1024, 768); anything
    // else gives an invalid size.
    const QStringList size = xdotoolOutput({QStringLiteral("getdisplaygeometry")}).split(u' ');
    return size.size() == 2 ? QSize(size.at(0).toInt(), size.at(1).toInt()) : QSize();
}

bool clickInX11Window(quint64 window, const QRect& rect)
{
    QPoint origin;
    const QString geometry =
        xdotoolOutput({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
    // The --shell form prints KEY=value lines; only X and Y are used, and a missing line leaves
    // that coordinate at 0.
    for (const QString& line : geometry.split(u'\n')) {
        if (line.startsWith(QLatin1String("X=")))
            origin.setX(line.mid(2).toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            origin.setY(line.mid(2).toInt());
    }
    // rect is relative to the window: origin (100, 50) with rect (10, 10, 21, 21), whose centre is
    // (20, 20), clicks at (120, 70).
    const QPoint at = origin + rect.center();
    return xdotoolDid({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                       QStringLiteral("click"), QStringLiteral("1")});
}

void expectProgramEnded(QProcess& program, int milliseconds)
{
    // ASSERT returns here, so exit status and code are checked only for a program that ended.
    ASSERT_TRUE(program.waitForFinished(milliseconds)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

void keepScreenPicture(const QString& name)
{
    // Saves only when KARVEN_TEST_PICTURES names a folder and a screen exists; window 0 grabs the
    // whole screen, and a failed save goes unreported.
    const QString folder = qEnvironmentVariable("KARVEN_TEST_PICTURES");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

KeyReleases::KeyReleases()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

KeyReleases::~KeyReleases()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool KeyReleases::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    // Masking the sent-event bit counts releases made by other clients as well as real ones.
    if (type == "xcb_generic_event_t" &&
        (static_cast<xcb_generic_event_t*>(message)->response_type & ~0x80) == XCB_KEY_RELEASE)
        ++count;
    return false;
}

AltF4::AltF4()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

AltF4::~AltF4()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool AltF4::press()
{
    // Marks the Alt count at this press so pressAgainIfNotTaken can tell whether Alt reached the
    // program since.
    m_atPress = m_altKeysSeen;
    return xdotoolDid({QStringLiteral("key"), QStringLiteral("alt+F4")});
}

void AltF4::pressAgainIfNotTaken()
{
    // An Alt key reaching the program after the press means the window manager did not take it, so
    // it is sent once more and the mark moves up.
    if (m_altKeysSeen > m_atPress)
        press();
}

// The state field holds the modifiers down before this key went down, so each key pressed while
// Alt is held adds one.
bool AltF4::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    // Taken, F4 goes to the window manager: only Alt itself, pressed before it was held, reaches the program.
    if (type == "xcb_generic_event_t" &&
        (static_cast<xcb_generic_event_t*>(message)->response_type & ~0x80) == XCB_KEY_PRESS &&
        (static_cast<xcb_key_press_event_t*>(message)->state & XCB_MOD_MASK_1) != 0)
        ++m_altKeysSeen;
    return false;
}

bool waitUntilActiveOnX11(quint64 window)
{
    // Both must match: the window manager's active window and the X input focus can differ for a
    // moment after activation.
    return waitFor([&] { return activeX11Window() == window && focusedX11Window() == window; }, HangMs);
}

void runDisabledTestOnX11(const char* fixture, const char* name, QSize screen)
{
    // The display lives only for this call; its destructor stops the child run, openbox and Xvfb.
    X11Display x11(screen);
    if (x11.status() == X11Display::Status::Unavailable)
        GTEST_SKIP() << x11.why().toStdString() << ": not checked on a real X display here";
    // Any status other than Running, such as a missing openbox or xdotool, fails the test instead
    // of skipping it.
    ASSERT_EQ(x11.status(), X11Display::Status::Running) << x11.why().toStdString();
    // Selects the single disabled test: fixture Sale and name Closes give Sale.DISABLED_Closes.
    // The child inherits the display's environment, sharding variables removed.
    QProcess& run =
        x11.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"),
                   QStringLiteral("--gtest_filter=%1.DISABLED_%2").arg(QLatin1String(fixture), QLatin1String(name))});
    // Output is read only after the wait, so a child still running after two minutes is reported
    // with what it printed by then.
    const bool ended = run.waitForFinished(120000); // else ended with the display
    const QString output =
        QString::fromLocal8Bit(run.readAllStandardOutput()) + QString::fromLocal8Bit(run.readAllStandardError());
    ASSERT_TRUE(ended) << "still running after two minutes:\n" << output.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    // A filter that matches no test still exits 0, so the summary line must name exactly one
    // passed test.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
}

X11Display::X11Display(QSize screen)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    // Only a missing Xvfb marks the display Unavailable, which the caller treats as a reason to
    // skip.
    if (xvfb.isEmpty()) {
        m_status = Status::Unavailable;
        m_why = QStringLiteral("Xvfb is not installed (tools/install-deps.sh installs it)");
        return;
    }
    // A missing openbox or xdotool sets a reason but not Unavailable, so runDisabledTestOnX11
    // fails on it.
    for (const char* tool : {"openbox", "xdotool"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            m_why = QLatin1String(tool) + QStringLiteral(" is missing: run tools/install-deps.sh");
            return;
        }
    }
    if (!m_home.isValid() || !m_runtime.isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return;
    }
    m_env = QProcessEnvironment::systemEnvironment();
    // A test program run as a shard runs one test there, not a share of one.
    m_env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    m_env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    // A private HOME and XDG folders keep what the programs write apart from the user's own
    // settings and caches.
    m_env.insert(QStringLiteral("HOME"), m_home.path());
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    m_env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // Forces Qt onto X11 even where another platform would be chosen.
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    // Xvfb picks a free display itself and writes its number to the descriptor given.
    QProcess& server =
        start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp")});
    QString display;
    // Reads until a number arrives or Xvfb exits, waiting up to 100 ms per turn.
    waitFor(
        [&] {
            server.waitForReadyRead(100);
            display = QString::fromLatin1(server.readAllStandardOutput()).trimmed();
            return !display.isEmpty() || server.state() == QProcess::NotRunning;
        },
        20000);
    if (display.isEmpty()) {
        m_status = Status::Unavailable;
        m_why = QStringLiteral("Xvfb could not start here: ") + QString::fromLocal8Bit(server.readAllStandardError());
        return;
    }
    // A number such as "99" becomes DISPLAY ":99".
    m_env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);

    const QString wmReady = m_home.filePath(QStringLiteral("wm-ready"));
    // openbox runs the --startup command once it is up; the file touched tells this constructor
    // the window manager is ready.
    start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + wmReady});
    if (!waitFor([&] { return QFile::exists(wmReady); }, 20000)) {
        m_why = QStringLiteral("openbox did not start");
        return;
    }
    // Running is set only here, after every step above succeeded.
    m_status = Status::Running;
}

QProcess& X11Display::start(const QString& program, const QStringList& arguments, const QString& folder)
{
    return m_processes.start(program, arguments, m_env, folder);
}

QString X11Display::xdotool(const QStringList& arguments) const
{
    QString output;
    // Unlike xdotoolOutput, runs in this display's environment, so it reaches the Xvfb started
    // here.
    return runXdotool(m_env, arguments, &output) ? output : QString();
}

} // namespace karven::test
