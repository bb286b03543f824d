/*
 * Records the SQL that SQLite connections run and replays it through the C API. While a recorder
 * lives it is the one global target: the constructor traces the given connection and registers an
 * auto-extension so every connection opened later is traced too. traced turns each statement start
 * into a new record holding its expanded SQL, and each result row into a count on that record.
 * replay prepares every record, steps it for at most the counted rows, then rolls back any open
 * transaction.
 */
#include "SqlFloor.h"

#include <QHash>

#include <sqlite3.h>

namespace karven::bench {

namespace {

// Null when no recorder lives, so traces left on closed or unwatched connections do nothing.
SqlRecorder* g_recorder = nullptr;
// The record each running statement writes its rows to.
QHash<sqlite3_stmt*, qsizetype> g_running;

} // namespace

int SqlRecorder::traced(unsigned kind, void*, void* statement, void* text)
{
    if (!g_recorder)
        return 0;
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    if (kind == SQLITE_TRACE_STMT) {
        // A trigger's statements come as "-- TRIGGER" comments: they run again when their statement does.
        if (text && qstrncmp(static_cast<const char*>(text), "--", 2) == 0)
            return 0;
        char* expanded = sqlite3_expanded_sql(stmt);
        // The index is the size before the append, so it points at the record added next; a
        // statement run again moves its later rows to its newest record.
        g_running.insert(stmt, g_recorder->m_statements.size());
        g_recorder->m_statements.append({QByteArray(expanded), 0});
        sqlite3_free(expanded);
    } else if (kind == SQLITE_TRACE_ROW) {
        const auto found = g_running.constFind(stmt);
        if (found != g_running.constEnd())
            ++g_recorder->m_statements[*found].rows;
    }
    return 0;
}

void SqlRecorder::watch(sqlite3* handle)
{
    // No context pointer is passed; traced finds the recorder through g_recorder.
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &SqlRecorder::traced, nullptr);
}

int SqlRecorder::watchNewConnection(sqlite3* handle, const char**, const struct sqlite3_api_routines*)
{
    if (g_recorder)
        g_recorder->watch(handle);
    return SQLITE_OK;
}

SqlRecorder::SqlRecorder(sqlite3* open) : m_open(open)
{
    g_recorder = this;
    g_running.clear();
    if (open)
        watch(open);
    // SQLite calls watchNewConnection on each connection opened from now on, until the destructor
    // cancels it.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&SqlRecorder::watchNewConnection));
}

SqlRecorder::~SqlRecorder()
{
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&SqlRecorder::watchNewConnection));
    // Connections opened meanwhile may be gone already; their tracing does nothing once no recorder is set.
    if (m_open)
        sqlite3_trace_v2(m_open, 0, nullptr, nullptr);
    g_running.clear();
    g_recorder = nullptr;
}

void replay(sqlite3* handle, const QList<RecordedStatement>& statements)
{
    for (const RecordedStatement& recorded : statements) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, recorded.sql.constData(), int(recorded.sql.size()), &statement, nullptr) !=
                SQLITE_OK ||
            !statement) {
            continue;
        }
        qint64 rows = 0;
        // A statement that read no row still runs once.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(statement);
            // Each column is read so every value is fetched, as the program fetched it.
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_TEXT)
                    sqlite3_column_text(statement, c);
                else
                    sqlite3_column_int64(statement, c);
            }
            // With a recorded count of 0 the first row is still read before the break; with 3,
            // exactly 3 are read.
            if (++rows >= recorded.rows)
                break;
        }
        sqlite3_finalize(statement);
    }
    // A recorded BEGIN whose COMMIT failed or was never recorded would otherwise keep the next
    // replay inside its transaction.
    if (!sqlite3_get_autocommit(handle))
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace karven::bench
