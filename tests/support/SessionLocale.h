#pragma once

#include <gtest/gtest.h>

#include <string>

namespace karven::test {

// A shop's desktop: Turkish, with a decimal comma.
inline constexpr char TurkishSession[] = "tr_TR.UTF-8";

// The C library's locale as the program has it when started in the session named (LC_ALL=name): the session's
// locale taken whole, as Qt's application object takes it, then the program's own reset right after
// (resetNumericLocale). The test program's locale comes back at the end of the scope.
class SessionLocale
{
public:
    explicit SessionLocale(const char* name);
    ~SessionLocale();
    SessionLocale(const SessionLocale&) = delete;
    SessionLocale& operator=(const SessionLocale&) = delete;

    bool entered() const { return m_entered; }

private:
    std::string m_before;
    bool m_entered = false;
};

// What write returns when run in the session named.
template <typename Write> auto inSession(const char* name, Write&& write)
{
    const SessionLocale session(name);
    EXPECT_TRUE(session.entered()) << name;
    return write();
}

// Whether the Turkish session's locale can be set. The test run makes it (build/locale, found through LOCPATH):
// under CTest a missing one fails the test, by hand it is skipped with the command that makes it.
bool turkishSessionAvailable();
const char* missingTurkishSession();

} // namespace karven::test

#define KARVEN_NEED_TURKISH_SESSION()                                                                                  \
    do {                                                                                                               \
        if (!::karven::test::turkishSessionAvailable())                                                                \
            GTEST_SKIP() << ::karven::test::missingTurkishSession();                                                   \
    } while (false)
