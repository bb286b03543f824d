#include "data/LowStockQuery.h"

#include "data/Sql.h"
#include "platform/TurkishText.h"

#include <QFile>
#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace karven {

namespace {

QString text(sqlite3_stmt* statement, int column)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column)) : QString();
}

// A column as the Qt driver would give it, for the rare value that is not a whole number.
QVariant columnVariant(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    default:
        return QVariant(text(statement, column));
    }
}

std::optional<Currency> money(sqlite3_stmt* statement, int column)
{
    if (sqlite3_column_type(statement, column) == SQLITE_INTEGER)
        return Currency::fromRaw(sqlite3_column_int64(statement, column));
    return sql::readOptionalMoney(columnVariant(statement, column));
}

// SQLite's own English text goes to the log; the shop reads the Turkish cause.
QString failure(sqlite3* handle)
{
    const int code = handle ? sqlite3_extended_errcode(handle) : SQLITE_CANTOPEN;
    sql::logFailure(QStringLiteral("az kalan stok"), code,
                    handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString());
    return QStringLiteral("Veritabanı işlemi yapılamadı. %1").arg(sql::resultCodeText(code));
}

// The rows come in UrunNo order from the index Urunler_LIMIT and are put in group order here: a shop has few
// groups, so they are ordered once and the rows by their group's place. SQLite's sorter would call the Turkish
// collation, converting both texts, for every comparison of tens of thousands of rows. They are read straight
// from SQLite: a worst case lists a hundred thousand products.
QList<LowStockProduct> readLowStock(sqlite3* handle, QString* error)
{
    QList<LowStockProduct> products;
    sqlite3_stmt* statement = nullptr;
    if (!handle ||
        sqlite3_prepare_v2(handle,
                           "SELECT UrunNo, SeriNumarasi, UrunAdi, GrupAdi, StoktakiBirimMiktari, BirimAlisFiyati, "
                           "BirimSatisFiyati, BirimSatisFiyati2, \"LIMIT\" FROM Urunler "
                           "WHERE \"LIMIT\" > 0 AND IFNULL(StoktakiBirimMiktari, 0) <= \"LIMIT\" ORDER BY UrunNo",
                           -1, &statement, nullptr) != SQLITE_OK) {
        sql::setError(error, failure(handle));
        return products;
    }
    constexpr int NoGroup = -1; // an empty GrupAdi (NULL) comes before every group, as in SQL
    QHash<QString, int> groupIndex;
    QStringList groups;
    std::vector<int> groupOf;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        LowStockProduct p;
        p.UrunNo = sqlite3_column_int64(statement, 0);
        p.SeriNumarasi = text(statement, 1);
        p.UrunAdi = text(statement, 2);
        p.StoktakiBirimMiktari = money(statement, 4);
        p.BirimAlisFiyati = money(statement, 5);
        p.BirimSatisFiyati = money(statement, 6);
        p.BirimSatisFiyati2 = money(statement, 7);
        p.LIMIT = money(statement, 8).value_or(Currency());
        if (sqlite3_column_type(statement, 3) == SQLITE_NULL) {
            groupOf.push_back(NoGroup);
        } else {
            // Rows of one group share its text.
            const QString group = text(statement, 3);
            const auto found = groupIndex.constFind(group);
            if (found != groupIndex.constEnd()) {
                groupOf.push_back(*found);
                p.GrupAdi = groups.at(*found);
            } else {
                groupOf.push_back(int(groups.size()));
                groupIndex.insert(group, int(groups.size()));
                groups << group;
                p.GrupAdi = group;
            }
        }
        products << std::move(p);
    }
    if (step != SQLITE_DONE) {
        sql::setError(error, failure(handle));
        products.clear();
    }
    sqlite3_finalize(statement);
    if (products.isEmpty())
        return products;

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

} // namespace

QList<LowStockProduct> lowStockProducts(const QSqlDatabase& db, QString* error)
{
    return readLowStock(sql::handle(db), error);
}

std::unique_ptr<LowStockSnapshot> LowStockSnapshot::open(const QString& databaseFile, QString* error)
{
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(databaseFile).constData(), &handle, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sql::setError(error, failure(handle));
        sqlite3_close(handle);
        return nullptr;
    }
    sqlite3_busy_timeout(handle, 5000);
    std::unique_ptr<LowStockSnapshot> snapshot(new LowStockSnapshot(handle));
    // The read transaction's first statement fixes what the list will show.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(handle,
                           "SELECT EXISTS (SELECT 1 FROM Urunler "
                           "WHERE \"LIMIT\" > 0 AND IFNULL(StoktakiBirimMiktari, 0) <= \"LIMIT\")",
                           -1, &statement, nullptr) != SQLITE_OK ||
        sqlite3_step(statement) != SQLITE_ROW) {
        sql::setError(error, failure(handle));
        sqlite3_finalize(statement);
        return nullptr;
    }
    snapshot->m_any = sqlite3_column_int(statement, 0) != 0;
    sqlite3_finalize(statement);
    return snapshot;
}

LowStockSnapshot::~LowStockSnapshot()
{
    sqlite3_close_v2(m_handle);
}

QList<LowStockProduct> LowStockSnapshot::products(QString* error)
{
    QList<LowStockProduct> products = readLowStock(m_handle, error);
    sqlite3_exec(m_handle, "COMMIT", nullptr, nullptr, nullptr);
    return products;
}

} // namespace karven
