// The work's progress held hidden.
#include "platform/ui/WorkProgress.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] { karven::WorkProgress::holdHiddenForTests(false); });

} // namespace
