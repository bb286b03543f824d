#pragma once

#include "WindowManagerClose.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace karven::test {

// Processes started by a test, ended (newest first) when it ends, whatever happened.
class Processes
{
public:
    Processes() = default;
    ~Processes();
    Processes(const Processes&) = delete;
    Processes& operator=(const Processes&) = delete;

    QProcess& start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                    const QString& folder = QString());

private:
    std::vector<std::unique_ptr<QProcess>> m_started;
};

// Whether done() came true within the time given, asked every 100 ms.
bool waitFor(const std::function<bool()>& done, int milliseconds);

// An X server of its own (Xvfb) with a window manager (openbox), for what only a real window system shows: which
// window has the keyboard, the window manager's close, input that comes through the server. Both end with it.
// The programs started in environment() use it and folders of their own, never the user's.
class X11Display
{
public:
    enum class Status { Running, Unavailable, Failed };
    static constexpr QSize DefaultScreen{1366, 768};

    // The screen is 1366 × 768 unless another size is given (1024 × 768 for the smallest screen a shop has).
    explicit X11Display(QSize screen = DefaultScreen);
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    // Unavailable: Xvfb is not installed or cannot start here (the test is skipped, saying why()); Failed: a tool
    // that tools/install-deps.sh installs is missing or did not start.
    Status status() const { return m_status; }
    QString why() const { return m_why; }

    // The display, the platform plugin (xcb) and temporary home, configuration and runtime folders.
    const QProcessEnvironment& environment() const { return m_env; }
    QProcess& start(const QString& program, const QStringList& arguments, const QString& folder = QString());

    // xdotool's output, trimmed; the empty text when it fails.
    QString xdotool(const QStringList& arguments) const;

private:
    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    QProcessEnvironment m_env;
    Processes m_processes; // ended before the folders above go
    Status m_status = Status::Failed;
    QString m_why;
};

// xdotool on the display this program runs on (a program started on an X11Display); whether it did what it was
// asked.
bool xdotoolDid(const QStringList& arguments);
// The same, giving its output, trimmed; the empty text when it fails.
QString xdotoolOutput(const QStringList& arguments);

// The X window with the keyboard as the window manager says (_NET_ACTIVE_WINDOW), on this program's display; 0 when
// none or off X11.
quint64 activeX11Window();
// The window that has the X server's input focus, where a key goes; 0 when it cannot be told.
quint64 focusedX11Window();

// Runs the one test fixture.DISABLED_name of this test program again on an X server of its own with openbox (see
// X11Display) and a screen of the size given, and expects it to pass; skipped where Xvfb is missing.
void runDisabledTestOnX11(const char* fixture, const char* name, QSize screen = X11Display::DefaultScreen);

} // namespace karven::test
