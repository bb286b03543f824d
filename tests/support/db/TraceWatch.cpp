/*
 * Passes SQLite's trace events to each watch's callback. For watches that follow new connections,
 * it registers an auto-extension that SQLite runs on every connection it opens, which starts
 * tracing the new handle for each following watch. One process-wide mutex guards the following
 * list and every watch's handle list; the callback itself runs outside it.
 */
#include "TraceWatch.h"

#include "data/Sql.h"

#include <sqlite3.h>

#include <mutex>

namespace karven::test {

namespace {

std::mutex& lock()
{
    static std::mutex watches;
    return watches;
}

// The watches that follow connections opened meanwhile.
QList<TraceWatch*>& following()
{
    static QList<TraceWatch*> watches;
    return watches;
}

using EntryPoint = void (*)();

} // namespace

TraceWatch::TraceWatch(const QSqlDatabase& db, unsigned mask, Seen seen, Connections watched)
    : m_mask(mask), m_seen(std::move(seen)), m_meanwhile(watched == Connections::AndOpenedMeanwhile)
{
    const std::lock_guard held(lock());
    if (sqlite3* handle = sql::handle(db)) {
        watch(handle);
        m_watching = true;
    }
    if (m_meanwhile) {
        // Only the first following watch registers the hook, and only the removal of the last one
        // cancels it, so the hook is never registered twice.
        if (following().isEmpty())
            sqlite3_auto_extension(reinterpret_cast<EntryPoint>(&TraceWatch::opened));
        following() << this;
    }
}

TraceWatch::~TraceWatch()
{
    const std::lock_guard held(lock());
    if (m_meanwhile) {
        following().removeOne(this);
        if (following().isEmpty())
            sqlite3_cancel_auto_extension(reinterpret_cast<EntryPoint>(&TraceWatch::opened));
    }
    for (sqlite3* handle : std::as_const(m_handles))
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
}

void TraceWatch::watch(sqlite3* handle)
{
    // SQLITE_TRACE_CLOSE is always added, so a handle closed while watched drops out of m_handles
    // and the destructor never untraces a closed handle.
    if (sqlite3_trace_v2(handle, m_mask | SQLITE_TRACE_CLOSE, &TraceWatch::traced, this) == SQLITE_OK)
        m_handles << handle;
}

int TraceWatch::opened(sqlite3* handle, const char** /*error*/, const sqlite3_api_routines* /*api*/)
{
    const std::lock_guard held(lock());
    for (TraceWatch* watch : std::as_const(following()))
        watch->watch(handle);
    return SQLITE_OK;
}

int TraceWatch::traced(unsigned kind, void* self, void* statement, void* data)
{
    auto* watch = static_cast<TraceWatch*>(self);
    if (kind == SQLITE_TRACE_CLOSE) {
        const std::lock_guard held(lock());
        watch->m_handles.removeOne(static_cast<sqlite3*>(statement));
        return 0;
    }
    watch->m_seen(kind, statement, data);
    return 0;
}

} // namespace karven::test
