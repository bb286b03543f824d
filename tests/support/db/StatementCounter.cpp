#include "StatementCounter.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace karven::test {

namespace {

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace

StatementCounter::StatementCounter(const QSqlDatabase& db, const QString& fragment) : m_fragment(fragment.toUtf8())
{
    sqlite3* sqlite = sqliteHandle(db);
    if (sqlite && sqlite3_trace_v2(sqlite, SQLITE_TRACE_STMT, &StatementCounter::traced, this) == SQLITE_OK)
        m_handle = sqlite;
}

StatementCounter::~StatementCounter()
{
    if (m_handle)
        sqlite3_trace_v2(static_cast<sqlite3*>(m_handle), 0, nullptr, nullptr);
}

int StatementCounter::traced(unsigned kind, void* self, void* /*statement*/, void* sql)
{
    auto* counter = static_cast<StatementCounter*>(self);
    // The text is the statement as prepared; a trigger's own statements come as "-- " comments.
    if (kind == SQLITE_TRACE_STMT && sql && QByteArray(static_cast<const char*>(sql)).contains(counter->m_fragment))
        ++counter->m_count;
    return 0;
}

RowCounter::RowCounter(const QSqlDatabase& db)
{
    sqlite3* sqlite = sqliteHandle(db);
    if (sqlite && sqlite3_trace_v2(sqlite, SQLITE_TRACE_ROW, &RowCounter::traced, this) == SQLITE_OK)
        m_handle = sqlite;
}

RowCounter::~RowCounter()
{
    if (m_handle)
        sqlite3_trace_v2(static_cast<sqlite3*>(m_handle), 0, nullptr, nullptr);
}

int RowCounter::traced(unsigned kind, void* self, void* /*statement*/, void* /*unused*/)
{
    if (kind == SQLITE_TRACE_ROW)
        ++static_cast<RowCounter*>(self)->m_count;
    return 0;
}

} // namespace karven::test
