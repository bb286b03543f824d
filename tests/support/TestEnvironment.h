#pragma once

#include "RecordingBeeper.h"
#include "ScriptedPrompt.h"

namespace karven::test {

// The prompt and beeper every test program starts with (installed by TestMain, emptied before each test).
// A test reads what was shown or beeped through these. Before and after each test the rest of the
// process-wide state is put back too: the real screens, the system printers, empty settings and the test
// program's working folder.
ScriptedPrompt& testPrompt();
RecordingBeeper& testBeeper();

// Installs the defaults and a listener that resets them around every test; TestMain calls it.
void installTestEnvironment();

// Process-wide state of one library (an installed fake, a template in force, a name remembered for the run),
// put back before and after every test. tests/support/state/ holds one file per library that keeps such state,
// each with one static StateReset; karven_test adds the files of every library a test program reaches, so a
// test that fails with a fake installed leaks it into no later test.
struct StateReset
{
    explicit StateReset(void (*reset)());
};

} // namespace karven::test
