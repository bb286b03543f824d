// The bound on the print service.
#include "report/ui/PrinterSink.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] { karven::setPrintServiceBoundForTests(0); });

} // namespace
