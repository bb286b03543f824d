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

// Everything a test may leave behind in the process: prompts, beeps, screens, the printer, settings and the
// working folder.
void installDefaults()
{
    testPrompt().clear();
    testBeeper().clear();
    Prompt::setPrompt(&testPrompt());
    Beeper::setInstance(&testBeeper());
    ScreenMetrics::resetForTesting();
    setPrinterSink(nullptr);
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

void installTestEnvironment()
{
    workFolder() = QDir::currentPath();
    installDefaults();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
}

} // namespace karven::test
