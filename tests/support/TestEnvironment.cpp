#include "TestEnvironment.h"

#include "platform/ScreenMetrics.h"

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

void installDefaults()
{
    testPrompt().clear();
    testBeeper().clear();
    Prompt::setPrompt(&testPrompt());
    Beeper::setInstance(&testBeeper());
    ScreenMetrics::resetForTesting();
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
    installDefaults();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
}

} // namespace karven::test
