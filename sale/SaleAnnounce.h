#pragma once

#include "sale/logic/CashierSale.h"

class QWidget;

namespace karven {

// Beeps (700 Hz, 200 ms) when the result asks for it, then shows its message, if any, through the prompt.
void announce(const SaleResult& result, QWidget* parent = nullptr);

} // namespace karven
