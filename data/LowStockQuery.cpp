#include "data/LowStockQuery.h"

#include "data/Sql.h"
#include "platform/TurkishText.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>
#include <vector>

namespace karven {

QList<LowStockProduct> lowStockProducts(const QSqlDatabase& db, QString* error)
{
    // The rows come in UrunNo order and are put in group order here: a shop has few groups, so they are
    // ordered once and the rows by their group's place. SQLite's sorter would call the Turkish collation,
    // converting both texts, for every comparison of tens of thousands of rows.
    QList<LowStockProduct> products;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!sql::exec(
            q,
            QStringLiteral("SELECT UrunNo, SeriNumarasi, UrunAdi, GrupAdi, StoktakiBirimMiktari, BirimAlisFiyati, "
                           "BirimSatisFiyati, BirimSatisFiyati2, \"LIMIT\" FROM Urunler "
                           "WHERE \"LIMIT\" > 0 AND IFNULL(StoktakiBirimMiktari, 0) <= \"LIMIT\" ORDER BY UrunNo"),
            {}, error)) {
        return products;
    }
    constexpr int NoGroup = -1; // an empty GrupAdi (NULL) comes before every group, as in SQL
    QHash<QString, int> groupIndex;
    QStringList groups;
    std::vector<int> groupOf;
    while (q.next()) {
        LowStockProduct p;
        p.UrunNo = q.value(0).toLongLong();
        p.SeriNumarasi = q.value(1).toString();
        p.UrunAdi = q.value(2).toString();
        const QVariant group = q.value(3);
        p.GrupAdi = group.toString();
        p.StoktakiBirimMiktari = sql::readOptionalMoney(q.value(4));
        p.BirimAlisFiyati = sql::readOptionalMoney(q.value(5));
        p.BirimSatisFiyati = sql::readOptionalMoney(q.value(6));
        p.BirimSatisFiyati2 = sql::readOptionalMoney(q.value(7));
        p.LIMIT = sql::readMoney(q.value(8));
        if (group.isNull()) {
            groupOf.push_back(NoGroup);
        } else {
            const auto found = groupIndex.constFind(p.GrupAdi);
            if (found != groupIndex.constEnd()) {
                groupOf.push_back(*found);
            } else {
                groupOf.push_back(int(groups.size()));
                groupIndex.insert(p.GrupAdi, int(groups.size()));
                groups << p.GrupAdi;
            }
        }
        products << std::move(p);
    }

    std::vector<int> groupOrder(size_t(groups.size()));
    std::iota(groupOrder.begin(), groupOrder.end(), 0);
    std::sort(groupOrder.begin(), groupOrder.end(),
              [&](int a, int b) { return turkishCompare(groups.at(a), groups.at(b)) < 0; });
    std::vector<int> place(groupOrder.size());
    for (size_t k = 0; k < groupOrder.size(); ++k)
        place[size_t(groupOrder[k])] = int(k);
    const auto placeOf = [&](qsizetype row) {
        const int g = groupOf[size_t(row)];
        return g == NoGroup ? -1 : place[size_t(g)];
    };

    std::vector<qsizetype> rows(size_t(products.size()));
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) { return placeOf(a) < placeOf(b); });
    QList<LowStockProduct> ordered;
    ordered.reserve(products.size());
    for (const qsizetype row : rows)
        ordered << std::move(products[row]);
    return ordered;
}

} // namespace karven
