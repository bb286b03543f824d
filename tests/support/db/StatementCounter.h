#pragma once

#include <QSqlDatabase>
#include <QString>

namespace karven::test {

// Counts, while it lives, the statements run on a connection whose SQL text holds a given fragment. It
// watches the SQLite handle under the connection, so the code under test carries no hook of its own.
class StatementCounter
{
public:
    StatementCounter(const QSqlDatabase& db, const QString& fragment);
    ~StatementCounter();
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    // False when the connection has no SQLite handle to watch.
    bool isWatching() const { return m_handle != nullptr; }
    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    static int traced(unsigned kind, void* self, void* statement, void* sql);

    void* m_handle = nullptr;
    QByteArray m_fragment;
    int m_count = 0;
};

// Counts, while it lives, the rows that the statements run on a connection give back: what a piece of the program
// reads from the database, whatever its queries are.
class RowCounter
{
public:
    explicit RowCounter(const QSqlDatabase& db);
    ~RowCounter();
    RowCounter(const RowCounter&) = delete;
    RowCounter& operator=(const RowCounter&) = delete;

    bool isWatching() const { return m_handle != nullptr; }
    qint64 count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    static int traced(unsigned kind, void* self, void* statement, void* unused);

    void* m_handle = nullptr;
    qint64 m_count = 0;
};

} // namespace karven::test
