#pragma once

#include "RecordingBeeper.h"
#include "ScriptedPrompt.h"

namespace karven::test {

// The prompt and beeper every test program starts with (installed by TestMain, emptied before each
// test, screens back to the real ones). A test reads what was shown or beeped through these.
ScriptedPrompt& testPrompt();
RecordingBeeper& testBeeper();

// Installs the defaults and a listener that resets them around every test; TestMain calls it.
void installTestEnvironment();

} // namespace karven::test
