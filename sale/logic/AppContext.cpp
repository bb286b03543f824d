/*
 * One shared AppContext, built on first use as a function-local static.
 */
#include "sale/logic/AppContext.h"

namespace karven {

AppContext& AppContext::instance()
{
    static AppContext context;
    return context;
}

} // namespace karven
