#include "data/LowStockQuery.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

QList<LowStockProduct> lowStockProducts(const QSqlDatabase& db, QString* error)
{
    QList<LowStockProduct> products;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!sql::exec(
            q,
            QStringLiteral("SELECT UrunNo, SeriNumarasi, UrunAdi, GrupAdi, StoktakiBirimMiktari, BirimAlisFiyati, "
                           "BirimSatisFiyati, BirimSatisFiyati2, \"LIMIT\" FROM Urunler "
                           "WHERE \"LIMIT\" > 0 AND IFNULL(StoktakiBirimMiktari, 0) <= \"LIMIT\" "
                           "ORDER BY GrupAdi COLLATE TURKCE, UrunNo"),
            {}, error)) {
        return products;
    }
    while (q.next()) {
        LowStockProduct p;
        p.UrunNo = q.value(0).toLongLong();
        p.SeriNumarasi = q.value(1).toString();
        p.UrunAdi = q.value(2).toString();
        p.GrupAdi = q.value(3).toString();
        p.StoktakiBirimMiktari = sql::readOptionalMoney(q.value(4));
        p.BirimAlisFiyati = sql::readOptionalMoney(q.value(5));
        p.BirimSatisFiyati = sql::readOptionalMoney(q.value(6));
        p.BirimSatisFiyati2 = sql::readOptionalMoney(q.value(7));
        p.LIMIT = sql::readMoney(q.value(8));
        products << p;
    }
    return products;
}

} // namespace karven
