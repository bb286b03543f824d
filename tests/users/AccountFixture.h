#pragma once

#include "platform/SettingsStore.h"
#include "users/logic/AccountStore.h"
#include "users/logic/SignIn.h"

#include <QFile>
#include <array>

#include <gtest/gtest.h>

namespace karven::test {

// The shop row's cashier flags, in memory.
class FakeCashierFlags : public CashierFlags
{
public:
    std::array<bool, 6> flags{};
    bool failWrites = false;

    bool cashierSignedIn(int n) override { return flags.at(n); }
    bool setCashierSignedIn(int n, bool signedIn) override
    {
        if (failWrites)
            return false;
        flags.at(n) = signedIn;
        return true;
    }
    bool clearCashierFlags() override
    {
        if (failWrites)
            return false;
        flags.fill(false);
        return true;
    }
};

// Every test starts with an empty account store.
class AccountTest : public ::testing::Test
{
protected:
    void SetUp() override { QFile::remove(SettingsStore().filePath()); }

    QByteArray settingsFile() const
    {
        QFile file(SettingsStore().filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void store(int slot, const QString& name, const QString& password, int question = 0,
               const QString& answer = QStringLiteral("Pamuk"))
    {
        ASSERT_TRUE(accounts.save(slot, {name, password, securityQuestions().at(question), answer}));
    }

    // Hashing at the program's cost would make every stored password take a tenth of a second or more.
    AccountStore accounts{HashCost::lowest()};
    FakeCashierFlags flags;
};

} // namespace karven::test
