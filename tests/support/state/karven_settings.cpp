// The file names the settings window's dialogs remember for the run, and the shelf label in force.
#include "settings/UnitTASARIMDIZAYN.h"
#include "settings/UnitUreticiBilgileriD.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] {
    karven::TformUreticiBilgileriD::forgetChosenFileNames();
    karven::TFormTASARIMDIZAYN::shelfLabelInForce().reset();
});

} // namespace
