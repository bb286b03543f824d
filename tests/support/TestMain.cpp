// Entry of every test program: headless Qt, a temporary working folder and settings folder so that no
// test touches the user's real files, and scripted prompts and a recording beeper so that none blocks
// on a box or makes a sound.
#include "TestEnvironment.h"

#include "platform/SettingsStore.h"
#include "platform/TurkishLook.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    const int result = RUN_ALL_TESTS();
    QDir::setCurrent(QDir::tempPath());
    return result;
}
