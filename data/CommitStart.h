#pragma once

#include <QSqlDatabase>

#include <functional>

struct sqlite3;

namespace karven {

// Tells when the commit of a transaction on a connection begins (SQLite's commit hook, on the thread that commits):
// from then on the transaction is kept whole, or fails whole, whatever its progress is told. One at a time on a
// connection; started must not touch the database.
class CommitStart
{
public:
    CommitStart(const QSqlDatabase& db, std::function<void()> started);
    ~CommitStart();
    CommitStart(const CommitStart&) = delete;
    CommitStart& operator=(const CommitStart&) = delete;

private:
    static int hook(void* self);

    sqlite3* m_handle = nullptr;
    std::function<void()> m_started;
};

} // namespace karven
