// The label template in force for the run.
#include "catalogue/logic/LabelPrinting.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] { karven::LabelLayout::reset(); });

} // namespace
