#pragma once

#include "platform/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// A product group (Kategoriler) as the free-price sale sees it.
struct FreePriceGroup
{
    qint64 KategoriNo = 0;
    QString KategoriAdi;
    std::optional<int> FiyatlaSat; // 1: the group has a button in the free-price window
    std::optional<Currency> Kar;   // margin in percent of the sale price; empty counts as 0
};

// The groups' free-price settings. Only FiyatlaSat and Kar are written here; groups are added, renamed and
// removed by the catalogue.
class GroupStore
{
public:
    explicit GroupStore(const QSqlDatabase& db) : m_db(db) {}

    // Every group in table order (KategoriNo).
    QList<FreePriceGroup> all(QString* error = nullptr) const;
    // The groups with FiyatlaSat = 1, in table order.
    QList<FreePriceGroup> freePriceGroups(QString* error = nullptr) const;
    std::optional<FreePriceGroup> byId(qint64 kategoriNo, QString* error = nullptr) const;

    bool setFiyatlaSat(qint64 kategoriNo, std::optional<int> value, QString* error = nullptr);
    bool setKar(qint64 kategoriNo, std::optional<Currency> value, QString* error = nullptr);

private:
    QList<FreePriceGroup> list(const QString& where, const QVariantList& values, QString* error) const;
    bool write(const QString& column, qint64 kategoriNo, const QVariant& value, QString* error);

    QSqlDatabase m_db;
};

} // namespace karven
