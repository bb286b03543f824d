/*
 * Sets only the C library's numeric category to the C locale.
 */
#include "platform/NumericLocale.h"

#include <clocale>

namespace karven {

void resetNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace karven
