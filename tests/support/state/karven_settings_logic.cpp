// The serial ports the scale settings offer.
#include "settings/logic/ScaleSettings.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] { karven::SerialPortList::install(nullptr); });

} // namespace
