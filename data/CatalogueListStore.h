#pragma once

#include "platform/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// The catalogue's three name lists. Products refer to a group by its number (KategoriNo) and keep a copy of
// its name (GrupAdi); to a size or a colour by its name alone (beden, renk).
enum class CatalogueList { Groups, Sizes, Colours };

// The group of goods sold by weight: the till takes their quantity from the scale.
inline const QString WeighedGoodsGroup = QStringLiteral("Terazili Ürün Grubu");

// One entry of a list: its key, its name and, for a group, its VAT rate in percent.
struct CatalogueEntry
{
    qint64 key = 0;
    QString name;
    std::optional<Currency> vatRate; // groups only; empty = not set
};

// Reads and writes one name list. Names compare without regard to Turkish letter case.
class CatalogueListStore
{
public:
    CatalogueListStore(const QSqlDatabase& db, CatalogueList list) : m_db(db), m_list(list) {}

    static constexpr int NameLength = 50;

    // The entries whose name starts with typed, in Turkish name order. "%" and "_" typed act as wildcards, as
    // the editors' search has always let them.
    QList<CatalogueEntry> startingWith(const QString& typed, QString* error = nullptr) const;
    std::optional<CatalogueEntry> byKey(qint64 key, QString* error = nullptr) const;
    // True when an entry other than exceptKey carries this name.
    bool nameTaken(const QString& name, qint64 exceptKey = 0, QString* error = nullptr) const;
    // How many products use the entry: a group by its number or by its name copy, a size or colour by its name.
    // Nothing when the entry is gone or the count failed.
    std::optional<int> productsUsing(qint64 key, QString* error = nullptr) const;

    // Adds the entry and sets its key. A name longer than NameLength is refused.
    bool add(CatalogueEntry& entry, QString* error = nullptr);

    enum class Outcome { Done, Missing, InUse, Failed };
    // Writes the entry's name (and a group's VAT rate). When no other entry keeps the old name, the products that
    // hold it are carried over to the new one in the same transaction, so none loses its group, size or colour;
    // for a group, only its own products (by number) when another group shares the old name.
    Outcome change(const CatalogueEntry& entry, QString* error = nullptr);
    // Deletes the entry unless a product uses it (InUse).
    Outcome remove(qint64 key, QString* error = nullptr);

private:
    QSqlDatabase m_db;
    CatalogueList m_list;
};

} // namespace karven
