#include "data/PriceChangeStore.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

QList<PriceChangeEntry> PriceChangeStore::entries(QString* error) const
{
    QList<PriceChangeEntry> result;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q,
                   QStringLiteral("SELECT UrunNo, EskiBirimSatisFiyati, EskiBirimSatisFiyati2, YeniBirimSatisFiyati, "
                                  "YeniBirimSatisFiyati2 FROM FiyatDegisikligi ORDER BY UrunNo"),
                   {}, error)) {
        return result;
    }
    while (q.next()) {
        result << PriceChangeEntry{q.value(0).toLongLong(), sql::readMoney(q.value(1)), sql::readMoney(q.value(2)),
                                   sql::readMoney(q.value(3)), sql::readMoney(q.value(4))};
    }
    return result;
}

bool PriceChangeStore::clear(QString* error)
{
    QSqlQuery q(m_db);
    return sql::exec(q, QStringLiteral("DELETE FROM FiyatDegisikligi"), {}, error);
}

bool PriceChangeStore::add(const PriceChangeEntry& e, QString* error)
{
    QSqlQuery q(m_db);
    return sql::exec(q,
                     QStringLiteral("INSERT INTO FiyatDegisikligi (UrunNo, EskiBirimSatisFiyati, "
                                    "EskiBirimSatisFiyati2, YeniBirimSatisFiyati, YeniBirimSatisFiyati2) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {e.UrunNo, sql::money(e.EskiBirimSatisFiyati), sql::money(e.EskiBirimSatisFiyati2),
                      sql::money(e.YeniBirimSatisFiyati), sql::money(e.YeniBirimSatisFiyati2)},
                     error);
}

} // namespace karven
