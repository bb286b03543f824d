#pragma once

#include "data/ColumnValues.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

namespace karven::sql {

// A WHERE condition and the values bound to it, in order.
struct SqlCondition
{
    QString sql;
    QVariantList values;
};

// The SQLite handle under a connection; null when it has none.
sqlite3* handle(const QSqlDatabase& db);

// Prepares sql, binds values in order and runs it. On failure the error text is Turkish (failureText).
bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error);

// The Turkish text of a failed database operation, by SQLite's result code: locked, disk full, damaged file
// and so on each say what happened. SQLite's own English text goes only to the log.
QString failureText(const QSqlQuery& query);
QString failureText(const QSqlError& error);
// The SQLite result code Qt's driver keeps with an error, -1 when there is none.
int resultCode(const QSqlError& error);
// What an SQLite result code (primary or extended) means for the shop, in Turkish; one sentence or two.
QString resultCodeText(int code);
// Logs a failure's English detail (SQLite's message and code) for whoever looks into it later.
void logFailure(const QString& what, int code, const QString& detail);

// While it lives, the connection reads the file's pages as the system's cache gives them instead of mapping them into
// the program: a read through the whole catalogue would otherwise hold every page it touched as the program's own
// memory (about 300 MB for a million products) beside the rows made of them.
class UnmappedReads
{
public:
    explicit UnmappedReads(const QSqlDatabase& db);
    ~UnmappedReads();
    UnmappedReads(const UnmappedReads&) = delete;
    UnmappedReads& operator=(const UnmappedReads&) = delete;

private:
    sqlite3* m_handle;
    qint64 m_mapped = 0;
};

// What a name search typed by the user matches: the text anywhere in the name, at its start, or the whole
// name (Turkish letter case ignored in all three).
enum class NameMatch { Contains, StartsWith, Whole };

// A LIKE pattern for text the user typed: "%" and "_" in it stay literal. Use it with likeClause().
QString likePattern(const QString& userText, NameMatch match = NameMatch::Contains);
// " LIKE ? ESCAPE '\'" for column: Turkish case-insensitive (see Database).
QString likeClause(const QString& column);

} // namespace karven::sql
