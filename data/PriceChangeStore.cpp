/*
 * Keeps the record needed to undo the last bulk price change. The record has two parts: one
 * question row with KayitNo 1 in FiyatDegisikligiKaydi, and one row per product in
 * FiyatDegisikligi. A writer calls clear, then begin, then add once per product. The undo reads
 * question and entries.
 */
#include "data/PriceChangeStore.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

std::optional<PriceChangeQuestion> PriceChangeStore::question(QString* error) const
{
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("SELECT Kapsam, Oran FROM FiyatDegisikligiKaydi WHERE KayitNo = 1"), {}, error) ||
        !q.next()) {
        // A missing row and a failed read both give nothing; only error tells them apart.
        return std::nullopt;
    }
    return PriceChangeQuestion{q.value(0).toString(), q.value(1).toString()};
}

QList<PriceChangeEntry> PriceChangeStore::entries(QString* error, const std::function<bool()>& keepGoing) const
{
    QList<PriceChangeEntry> result;
    QSqlQuery q(m_db);
    // Forward-only: the rows are read once, in UrunNo order.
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
        // Checked after each row, so a stop always drops the rows already read.
        if (keepGoing && !keepGoing())
            return {};
    }
    return result;
}

bool PriceChangeStore::clear(QString* error)
{
    QSqlQuery q(m_db);
    // The question is deleted first, so a failure between the two deletes leaves no question, and
    // so nothing to undo. The second delete runs only if the first succeeds.
    return sql::exec(q, QStringLiteral("DELETE FROM FiyatDegisikligiKaydi"), {}, error) &&
           sql::exec(q, QStringLiteral("DELETE FROM FiyatDegisikligi"), {}, error);
}

bool PriceChangeStore::begin(const PriceChangeQuestion& question, QString* error)
{
    QSqlQuery q(m_db);
    // The question always takes KayitNo 1, which is the row question() reads.
    return sql::exec(q, QStringLiteral("INSERT INTO FiyatDegisikligiKaydi (KayitNo, Kapsam, Oran) VALUES (1, ?, ?)"),
                     {question.scope, question.rate}, error);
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
