#pragma once

#include <QList>
#include <QSqlDatabase>

#include <functional>

struct sqlite3;
struct sqlite3_api_routines;

namespace karven::test {

// Hands what SQLite traces on a connection (the kinds in mask: SQLITE_TRACE_STMT, ...) to seen while it lives, and,
// when asked, on every connection opened meanwhile too: a long transaction's connection of its own, which the code
// under test opens and closes itself. seen runs on the thread that runs the statement. A connection closed meanwhile
// is let go; one still open is let go with the watch.
class TraceWatch
{
public:
    enum class Connections { Given, AndOpenedMeanwhile };
    using Seen = std::function<void(unsigned kind, void* statement, void* data)>;

    TraceWatch(const QSqlDatabase& db, unsigned mask, Seen seen, Connections watched = Connections::Given);
    ~TraceWatch();
    TraceWatch(const TraceWatch&) = delete;
    TraceWatch& operator=(const TraceWatch&) = delete;

    // False when the given connection has no SQLite handle to watch.
    bool isWatching() const { return m_watching; }

private:
    static int traced(unsigned kind, void* self, void* statement, void* data);
    static int opened(sqlite3* handle, const char** error, const sqlite3_api_routines* api);
    void watch(sqlite3* handle);

    unsigned m_mask;
    Seen m_seen;
    bool m_meanwhile;
    bool m_watching = false;
    QList<sqlite3*> m_handles; // under the watches' lock
};

} // namespace karven::test
