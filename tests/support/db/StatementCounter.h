#pragma once

#include "TraceWatch.h"

#include <QSqlDatabase>
#include <QString>

#include <atomic>

namespace karven::test {

// Counts, while it lives, the statements run on a connection whose SQL text holds a given fragment (and, when asked,
// on the connections opened meanwhile: a long transaction's own). It watches the SQLite handle under the connection,
// so the code under test carries no hook of its own.
class StatementCounter
{
public:
    StatementCounter(const QSqlDatabase& db, const QString& fragment,
                     TraceWatch::Connections watched = TraceWatch::Connections::Given);

    // False when the connection has no SQLite handle to watch.
    bool isWatching() const { return m_watch.isWatching(); }
    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    QByteArray m_fragment;
    std::atomic<int> m_count = 0;
    TraceWatch m_watch; // last: it goes first
};

// Counts, while it lives, the rows that the statements run on a connection give back: what a piece of the program
// reads from the database, whatever its queries are.
class RowCounter
{
public:
    explicit RowCounter(const QSqlDatabase& db);

    bool isWatching() const { return m_watch.isWatching(); }
    qint64 count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    std::atomic<qint64> m_count = 0;
    TraceWatch m_watch;
};

} // namespace karven::test
