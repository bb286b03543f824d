#pragma once

#include "data/Database.h"
#include "users/logic/SignIn.h"

#include <QSqlDatabase>

namespace karven {

// The cashier signed-in flags as the shop row keeps them (Ureticiler.Alan1..Alan5). Over the program's
// connection by default, which follows a switch of the database.
class ShopCashierFlags final : public CashierFlags
{
public:
    explicit ShopCashierFlags(const QSqlDatabase& db = Database::connection()) : m_db(db) {}

    bool cashierSignedIn(int n) override;
    bool setCashierSignedIn(int n, bool signedIn) override;
    bool clearCashierFlags() override;

private:
    QSqlDatabase m_db;
};

} // namespace karven
