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

} // namespace karven::test
