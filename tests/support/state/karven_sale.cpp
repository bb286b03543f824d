// How a receipt is asked for and put out.
#include "sale/SalePayment.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] {
    karven::SalePayment::setAsker(nullptr);
    karven::SalePayment::setOutput(nullptr);
});

} // namespace
