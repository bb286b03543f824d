#pragma once

#include "platform/Currency.h"

#include <QString>

#include <gtest/gtest.h>

namespace karven::test {

// An exact amount from decimal text with "." ("12.50"); a text that is no amount fails the test.
inline Currency money(const char* text)
{
    bool ok = false;
    const Currency value = Currency::fromDecimalText(QString::fromLatin1(text), &ok);
    EXPECT_TRUE(ok) << text;
    return value;
}

} // namespace karven::test
