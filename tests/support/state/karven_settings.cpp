// The file names the settings window's dialogs remember for the run.
#include "settings/UnitUreticiBilgileriD.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] { karven::TformUreticiBilgileriD::forgetChosenFileNames(); });

} // namespace
