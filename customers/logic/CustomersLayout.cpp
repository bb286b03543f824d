/*
 * Shifts customer windows right, and optionally down, on screens wider than 1152 pixels; narrower
 * screens get (0, 0).
 */
#include "customers/logic/CustomersLayout.h"

#include "platform/Rounding.h"

namespace karven {

QPoint wideScreenShift(int screenWidth, bool down)
{
    if (screenWidth <= 1152)
        return {};
    return {proportional(screenWidth, 3, 25), down ? proportional(screenWidth, 17, 1000) : 0};
}

} // namespace karven
