// The receipt template in force for the run.
#include "sale/logic/ReceiptModes.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] { karven::receiptTemplateInForce().reset(); });

} // namespace
