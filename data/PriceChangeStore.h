#pragma once

#include "platform/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace karven {

// One product of the last bulk price change: its sale prices before and after.
struct PriceChangeEntry
{
    qint64 UrunNo = 0;
    Currency EskiBirimSatisFiyati;
    Currency EskiBirimSatisFiyati2;
    Currency YeniBirimSatisFiyati;
    Currency YeniBirimSatisFiyati2;
};

// The record of the last bulk price change (FiyatDegisikligi), kept for its undo. Written in the change's own
// transaction, so the record and the prices never disagree.
class PriceChangeStore
{
public:
    explicit PriceChangeStore(const QSqlDatabase& db) : m_db(db) {}

    QList<PriceChangeEntry> entries(QString* error = nullptr) const;
    bool clear(QString* error = nullptr);
    bool add(const PriceChangeEntry& entry, QString* error = nullptr);

private:
    QSqlDatabase m_db;
};

} // namespace karven
