#pragma once

#include "WindowManagerClose.h"

#include <QAbstractNativeEventFilter>
#include <QList>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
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
// Waits until the window manager has made window the active one and the server's focus is in it, where Alt+F4 then
// goes: Qt hears of the focus before the window manager says so, and on a busy machine the gap is long. False after a
// hang.
bool waitUntilActiveOnX11(quint64 window);

// The windows the window manager manages on this program's display, bottom first, as it stacks them
// (_NET_CLIENT_LIST_STACKING on the root window): what lies over what on the screen. Empty off X11.
QList<quint64> stackedX11Windows();
// Whether window lies above below in that order (both managed and shown).
bool stackedAbove(quint64 window, quint64 below);

// The name the window system shows for window (its title).
QString x11WindowName(quint64 window);
// The visible windows whose names match pattern (a regular expression), as the window system lists them.
QList<quint64> visibleX11Windows(const QString& pattern);
// The first visible window whose name matches pattern once one shows; 0 when none showed within milliseconds.
quint64 waitForX11Window(const QString& pattern, int milliseconds);
// The box that has the keyboard once it comes: a window other than those given, named name; 0 when none came within
// milliseconds.
quint64 boxWithTheKeyboard(const QString& name, const QList<quint64>& notThese, int milliseconds);
// The size of this program's X screen; empty when it cannot be told.
QSize x11ScreenSize();
// A touch (the left button pressed and let go) at the middle of rect, in window's own coordinates; whether xdotool
// made it.
bool clickInX11Window(quint64 window, const QRect& rect);
// Waits for a program to end of itself within milliseconds, and expects it to have ended well.
void expectProgramEnded(QProcess& program, int milliseconds);
// A picture of the whole screen for whoever looks at what a test saw: saved as name.png in the folder that
// KARVEN_TEST_PICTURES names, when it names one.
void keepScreenPicture(const QString& name);

// Counts the keys let go that reach the program from the X server, before Qt makes events of them.
class KeyReleases final : public QAbstractNativeEventFilter
{
public:
    KeyReleases();
    ~KeyReleases() override;
    KeyReleases(const KeyReleases&) = delete;
    KeyReleases& operator=(const KeyReleases&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    int count = 0;
};

// Alt+F4 through the X server, as a user presses it. Now and then on a busy machine openbox does not take it, and the
// key reaches the program instead: pressAgainIfNotTaken(), called while a test waits for the close, then presses it
// again, so that the test's verdict is the program's handling of the close.
class AltF4 final : public QAbstractNativeEventFilter
{
public:
    AltF4();
    ~AltF4() override;
    AltF4(const AltF4&) = delete;
    AltF4& operator=(const AltF4&) = delete;

    // Whether xdotool pressed it.
    bool press();
    void pressAgainIfNotTaken();

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    int m_altKeysSeen = 0; // keys pressed with Alt held that reached the program
    int m_atPress = 0;
};

// Runs the one test fixture.DISABLED_name of this test program again on an X server of its own with openbox (see
// X11Display) and a screen of the size given, and expects it to pass; skipped where Xvfb is missing.
void runDisabledTestOnX11(const char* fixture, const char* name, QSize screen = X11Display::DefaultScreen);

} // namespace karven::test
