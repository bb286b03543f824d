/*
 * Sets the C library's whole locale to a named session for one scope, then applies the program's
 * numeric reset, and restores the earlier locale when the scope ends. It also checks whether the
 * Turkish locale exists, failing the test only under a run that made the locales.
 */
#include "SessionLocale.h"

#include "platform/NumericLocale.h"

#include <QtGlobal>

#include <clocale>

#include <locale.h>

namespace karven::test {

// The old name is copied into m_before at once, because a later setlocale call may overwrite the
// string it returns.
SessionLocale::SessionLocale(const char* name) : m_before(std::setlocale(LC_ALL, nullptr))
{
    m_entered = std::setlocale(LC_ALL, name) != nullptr;
    resetNumericLocale();
}

SessionLocale::~SessionLocale()
{
    std::setlocale(LC_ALL, m_before.c_str());
}

const char* missingTurkishSession()
{
    return "The locale tr_TR.UTF-8 is missing; the test run makes it (ctest, ./test.sh). By hand: localedef -i tr_TR "
           "-f UTF-8 build/locale/tr_TR.UTF-8, then LOCPATH=build/locale.";
}

bool turkishSessionAvailable()
{
    const locale_t turkish = ::newlocale(LC_ALL_MASK, TurkishSession, locale_t(nullptr));
    if (turkish) {
        ::freelocale(turkish);
        return true;
    }
    // CTest runs every test program where the test run made the locale.
    if (qEnvironmentVariableIsSet("KARVEN_TEST_LOCALES_MADE"))
        ADD_FAILURE() << missingTurkishSession();
    return false;
}

} // namespace karven::test
