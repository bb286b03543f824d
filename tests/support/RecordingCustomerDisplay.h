#pragma once

#include "sale/logic/CustomerDisplayLink.h"

#include <QStringList>

namespace karven::test {

// A customer display that records what the sale wrote to it (header only: the tests that use it link the sale).
class RecordingCustomerDisplay final : public CustomerDisplayLink
{
public:
    void showSaleTotal(const QString& text) override { totals.append(text); }
    void refreshCart() override { ++refreshes; }

    QStringList totals;
    int refreshes = 0;
};

} // namespace karven::test
