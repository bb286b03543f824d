#include "data/NameSearch.h"

#include "data/Database.h"
#include "platform/TurkishText.h"

#include <QSet>
#include <QSqlQuery>

namespace karven {

namespace {

// The trigram index finds texts of at least this many letters.
constexpr qsizetype TrigramLength = 3;

// An FTS5 query for the rows that hold every three-letter piece of folded: each piece a quoted string, all of them
// required. The rows still have to hold folded as a whole; the caller checks that on the name itself.
QString trigramQuery(const std::u32string& folded)
{
    QStringList pieces;
    QSet<QString> seen;
    for (size_t i = 0; i + TrigramLength <= folded.size(); ++i) {
        QString piece = QString::fromStdU32String(folded.substr(i, TrigramLength));
        if (seen.contains(piece))
            continue;
        seen.insert(piece);
        pieces << QLatin1Char('"') + QString(piece).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                      QLatin1Char('"');
    }
    return pieces.join(QLatin1Char(' '));
}

bool writeNameColumns(const QSqlDatabase& db, const QString& select, QString* error)
{
    // Read first, then write: the rows are not changed under an open read of their table.
    QList<std::pair<QVariant, QVariant>> rows;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!sql::exec(q, select, {}, error))
            return false;
        while (q.next())
            rows.append({q.value(0), q.value(1)});
    }
    QSqlQuery write(db);
    if (!write.prepare(QStringLiteral("UPDATE Urunler SET UrunAdiSira = ?, UrunAdiArama = ? WHERE UrunNo = ?"))) {
        sql::setError(error, sql::failureText(write));
        return false;
    }
    const QVariant noKey(QMetaType::fromType<QByteArray>());
    const QVariant noText(QMetaType::fromType<QString>());
    for (const auto& [urunNo, name] : rows) {
        write.bindValue(0, name.isNull() ? noKey : QVariant(turkishSortKey(name.toString())));
        write.bindValue(1, name.isNull() ? noText : QVariant(turkishFold(name.toString())));
        write.bindValue(2, urunNo);
        if (!write.exec()) {
            sql::setError(error, sql::failureText(write));
            return false;
        }
    }
    return true;
}

} // namespace

NameSearch NameSearch::products()
{
    return NameSearch(QStringLiteral("Urunler"), QStringLiteral("UrunNo"), QStringLiteral("UrunAdi"), true);
}

NameSearch NameSearch::customers()
{
    return NameSearch(QStringLiteral("Musteriler"), QStringLiteral("MusteriNo"), QStringLiteral("AdiSoyadi"), false);
}

void NameSearch::prepare(const QSqlDatabase& db) const
{
    // A failure (another program writing) leaves those rows to the next search.
    if (m_keyed)
        catchUpProductNameColumns(db);
}

QString NameSearch::order() const
{
    // Keys only tell the alphabet; names that differ in letter case or accents alone are ordered by the name.
    if (m_keyed)
        return QStringLiteral("UrunAdiSira, UrunAdi COLLATE TURKCE, UrunNo");
    return QStringLiteral("%1 COLLATE TURKCE, %2").arg(m_name, m_key);
}

sql::SqlCondition NameSearch::condition(const QString& typed, sql::NameMatch match) const
{
    if (!m_keyed)
        return {sql::likeClause(m_name), {sql::likePattern(typed, match)}};

    const QString folded = turkishFold(typed);
    QString test;
    switch (match) {
    case sql::NameMatch::Contains:
        test = QStringLiteral("instr(UrunAdiArama, ?) > 0");
        break;
    case sql::NameMatch::StartsWith:
        test = QStringLiteral("instr(UrunAdiArama, ?) = 1");
        break;
    case sql::NameMatch::Whole:
        test = QStringLiteral("UrunAdiArama = ?");
        break;
    }
    const QString index = indexQuery(typed);
    if (index.isEmpty())
        return {test, {folded}};
    return {QStringLiteral("UrunNo IN (SELECT rowid FROM UrunAdiDizini WHERE UrunAdiDizini MATCH ?) AND ") + test,
            {index, folded}};
}

QString NameSearch::indexQuery(const QString& typed) const
{
    const std::u32string letters = turkishFold(typed).toStdU32String();
    if (!m_keyed || qsizetype(letters.size()) < TrigramLength)
        return {};
    return trigramQuery(letters);
}

ListQuery NameSearch::everyRow() const
{
    return {m_table, m_key, QStringLiteral(" ORDER BY ") + m_key, {}};
}

ListQuery NameSearch::everyRowByName() const
{
    return {m_table, m_key, QStringLiteral(" ORDER BY ") + order(), {}};
}

ListQuery NameSearch::rowsContaining(const QString& typed) const
{
    const sql::SqlCondition where = condition(typed);
    return {m_table, m_key, QStringLiteral(" WHERE %1 ORDER BY %2").arg(where.sql, order()), where.values};
}

bool refreshProductNameColumns(const QSqlDatabase& db, QString* error)
{
    // A listed product that is gone has nothing to write.
    if (!writeNameColumns(db,
                          QStringLiteral("SELECT u.UrunNo, u.UrunAdi FROM UrunAdiYenilenecek y "
                                         "JOIN Urunler u ON u.UrunNo = y.UrunNo"),
                          error)) {
        return false;
    }
    QSqlQuery q(db);
    return sql::exec(q, QStringLiteral("DELETE FROM UrunAdiYenilenecek"), {}, error);
}

bool catchUpProductNameColumns(const QSqlDatabase& db, QString* error)
{
    {
        QSqlQuery q(db);
        if (!sql::exec(q, QStringLiteral("SELECT 1 FROM UrunAdiYenilenecek LIMIT 1"), {}, error))
            return false;
        if (!q.next())
            return true;
    }
    return Database::transaction(
        db, [&](QString* failure) { return refreshProductNameColumns(db, failure); }, error);
}

bool writeAllProductNameColumns(const QSqlDatabase& db, QString* error)
{
    return writeNameColumns(db, QStringLiteral("SELECT UrunNo, UrunAdi FROM Urunler"), error);
}

} // namespace karven
