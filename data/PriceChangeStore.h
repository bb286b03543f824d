#pragma once

#include "platform/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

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

// What the undo of the last bulk price change asks about: the group's name (or "Tüm Kategoriler") and the rate
// as typed.
struct PriceChangeQuestion
{
    QString scope;
    QString rate;
};

// The record of the last bulk price change, kept for its undo: its question (FiyatDegisikligiKaydi) and its
// products (FiyatDegisikligi). Written in the change's own transaction, so the record, its question and the
// prices never disagree; there is a change to take back exactly while the question is there.
class PriceChangeStore
{
public:
    explicit PriceChangeStore(const QSqlDatabase& db) : m_db(db) {}

    // Nothing when there is no change to take back (or, with error set, when it could not be read).
    std::optional<PriceChangeQuestion> question(QString* error = nullptr) const;
    // keepGoing, when given, is asked after each entry read; false stops the read, which then gives no entry.
    QList<PriceChangeEntry> entries(QString* error = nullptr, const std::function<bool()>& keepGoing = {}) const;
    // Forgets the last change: its question and its products.
    bool clear(QString* error = nullptr);
    // Starts the record of a new change (after clear()).
    bool begin(const PriceChangeQuestion& question, QString* error = nullptr);
    bool add(const PriceChangeEntry& entry, QString* error = nullptr);

private:
    QSqlDatabase m_db;
};

} // namespace karven
