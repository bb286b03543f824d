#pragma once

#include "data/CartStore.h"
#include "support/Money.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

namespace karven::test {

// A cart line of quantity × the product urunNo (named name) at price, added as the sale screen adds one; fails the
// test when it is refused.
inline void addCartLine(const QSqlDatabase& db, qint64 urunNo, const QString& name, const char* quantity,
                        const char* price)
{
    CartLine line;
    line.UrunNo = urunNo;
    line.UrunAdi = name;
    line.BirimAdedi = money(quantity);
    line.BirimSatisFiyati = money(price);
    QString error;
    EXPECT_TRUE(CartStore(db).add(line, &error)) << error.toStdString();
}

} // namespace karven::test
