#include "TestEnvironment.h"

#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "report/ui/PrinterSink.h"

#include <QDir>

#include <gtest/gtest.h>

namespace karven::test {

ScriptedPrompt& testPrompt()
{
    static ScriptedPrompt prompt;
    return prompt;
}

RecordingBeeper& testBeeper()
{
    static RecordingBeeper beeper;
    return beeper;
}

namespace {

QString& workFolder()
{
    static QString folder;
    return folder;
}

QString& configFolder()
{
    static QString folder;
    return folder;
}

QList<void (*)()>& libraryResets()
{
    static QList<void (*)()> resets;
    return resets;
}

// Everything a test may leave behind in the process: prompts, beeps, screens, the printer, settings, the
// working folder and the state of the libraries the program links.
void installDefaults()
{
    for (void (*reset)() : libraryResets())
        reset();
    testPrompt().clear();
    testBeeper().clear();
    Prompt::setPrompt(&testPrompt());
    Beeper::setInstance(&testBeeper());
    ScreenMetrics::resetForTesting();
    setPrinterSink(nullptr);
    SettingsStore::setConfigDirectory(configFolder());
    for (const auto application : {SettingsStore::Application::Karven, SettingsStore::Application::Lantika,
                                   SettingsStore::Application::System}) {
        SettingsStore settings(application);
        for (const QString& name : settings.names())
            settings.remove(name);
    }
    QDir::setCurrent(workFolder());
}

class ResetEachTest final : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { installDefaults(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        EXPECT_EQ(testPrompt().pendingAnswers(), 0) << "scripted answers were never asked for";
        installDefaults();
    }
};

} // namespace

StateReset::StateReset(void (*reset)())
{
    libraryResets().append(reset);
}

void installTestEnvironment()
{
    workFolder() = QDir::currentPath();
    // No test reaches the machine's print service: the client looks for one in the working folder, where none runs
    // unless a test starts its own.
    qputenv("CUPS_SERVER", QDir(workFolder()).filePath(QStringLiteral("yazici-hizmeti-yok.sock")).toLocal8Bit());
    configFolder() = SettingsStore::configDirectory();
    installDefaults();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
}

} // namespace karven::test
