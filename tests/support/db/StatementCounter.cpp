/*
 * Builds both counters on TraceWatch: each gives its watch a callback that adds to an atomic
 * count, once per matching statement or once per row given back.
 */
#include "StatementCounter.h"

#include <sqlite3.h>

namespace karven::test {

// m_fragment is declared before m_watch, so it is built before tracing can call the callback that
// reads it.
StatementCounter::StatementCounter(const QSqlDatabase& db, const QString& fragment, TraceWatch::Connections watched)
    : m_fragment(fragment.toUtf8()), m_watch(
                                         db, SQLITE_TRACE_STMT,
                                         [this](unsigned, void*, void* sql) {
                                             // The text is the statement as prepared; a trigger's own statements come
                                             // as "-- " comments.
                                             if (sql && QByteArray(static_cast<const char*>(sql)).contains(m_fragment))
                                                 ++m_count;
                                         },
                                         watched)
{
}

// SQLITE_TRACE_ROW fires once for each result row, so a SELECT that gives back three rows adds
// three.
RowCounter::RowCounter(const QSqlDatabase& db)
    : m_watch(db, SQLITE_TRACE_ROW, [this](unsigned, void*, void*) { ++m_count; })
{
}

} // namespace karven::test
