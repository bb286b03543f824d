// Entry of every test program: headless Qt, a temporary working folder and settings folder so that no
// test touches the user's real files, and scripted prompts and a recording beeper so that none blocks
// on a box or makes a sound. A program whose run changed the machine's /dev/null or /dev/full fails.
#include "TestEnvironment.h"

#include "platform/NumericLocale.h"
#include "platform/SettingsStore.h"
#include "platform/TurkishLook.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The machine's devices that tests send the writer's bytes to (setFileWriteDeviceForTests). Only looked at.
constexpr std::array watchedDevices = {"/dev/null", "/dev/full"};

struct DeviceState
{
    bool present = false;
    mode_t mode = 0; // type and permissions
    uid_t owner = 0;
    gid_t group = 0;
    dev_t device = 0;

    bool operator==(const DeviceState&) const = default;
};

DeviceState stateOf(const char* path)
{
    struct stat info;
    if (::lstat(path, &info) != 0)
        return {};
    return {true, info.st_mode, info.st_uid, info.st_gid, info.st_rdev};
}

void describe(const char* when, const DeviceState& state)
{
    if (!state.present) {
        std::fprintf(stderr, "  %s: missing\n", when);
        return;
    }
    std::fprintf(stderr, "  %s: mode %o, owner %u:%u, device %u,%u\n", when, unsigned(state.mode),
                 unsigned(state.owner), unsigned(state.group), major(state.device), minor(state.device));
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The single-instance lock and other runtime files go to a private folder, not the user's.
    QTemporaryDir runtimeDir;
    if (!runtimeDir.isValid())
        return 2;
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    // The session CTest names (LC_ALL=tr_TR.UTF-8 runs the writers as a Turkish shop's desktop does) must be the one
    // the C library took: a locale it could not find leaves "C", and the run would prove nothing.
    const QByteArray session = qgetenv("LC_ALL");
    if (!session.isEmpty() && qEnvironmentVariableIsSet("KARVEN_TEST_LOCALES_MADE") &&
        session != std::setlocale(LC_NUMERIC, nullptr)) {
        std::fprintf(stderr,
                     "FAILED: this run is meant for the session LC_ALL=%s, which the C library could not set (the "
                     "test run makes it with localedef into build/locale, found through LOCPATH).\n",
                     session.constData());
        return 1;
    }
    // As the program does (see resetNumericLocale).
    karven::resetNumericLocale();
    QApplication::setApplicationName(QStringLiteral("KARVEN"));
    // Windows are measured in the fonts the program draws them with.
    karven::installFontStandIns();

    QTemporaryDir workDir;
    QTemporaryDir configDir;
    if (!workDir.isValid() || !configDir.isValid())
        return 2;
    QDir::setCurrent(workDir.path());
    karven::SettingsStore::setConfigDirectory(configDir.path());

    ::testing::InitGoogleTest(&argc, argv);
    karven::test::installTestEnvironment();
    std::array<DeviceState, watchedDevices.size()> before;
    for (std::size_t i = 0; i < watchedDevices.size(); ++i)
        before[i] = stateOf(watchedDevices[i]);
    int result = RUN_ALL_TESTS();
    for (std::size_t i = 0; i < watchedDevices.size(); ++i) {
        const DeviceState after = stateOf(watchedDevices[i]);
        if (after == before[i])
            continue;
        std::fprintf(stderr,
                     "FAILED: %s changed while this test program ran; every user of the machine relies on it, and "
                     "no test may change anything outside its own temporary folders.\n",
                     watchedDevices[i]);
        describe("before", before[i]);
        describe("after", after);
        result = 1;
    }
    QDir::setCurrent(QDir::tempPath());
    return result;
}
