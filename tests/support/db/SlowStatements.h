#pragma once

#include "data/Sql.h"

#include <QSqlDatabase>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace karven::test {

// Each product the import adds (or each statement that starts with another text) takes a few milliseconds more
// while this lives, so that a write of a few hundred rows outlasts the moment before its progress shows, on any
// machine. It watches the SQLite handle under the connection: the import carries no hook.
class SlowProductWrites
{
public:
    explicit SlowProductWrites(const QSqlDatabase& db, const char* statement = "INSERT INTO Urunler", int ms = 3)
        : m_handle(sql::handle(db)), m_statement(statement), m_ms(ms)
    {
        EXPECT_NE(m_handle, nullptr);
        if (m_handle)
            sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &SlowProductWrites::traced, this);
    }
    ~SlowProductWrites()
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    }
    SlowProductWrites(const SlowProductWrites&) = delete;
    SlowProductWrites& operator=(const SlowProductWrites&) = delete;

private:
    static int traced(unsigned kind, void* self, void*, void* text)
    {
        const auto* slow = static_cast<const SlowProductWrites*>(self);
        if (kind == SQLITE_TRACE_STMT && text &&
            qstrncmp(static_cast<const char*>(text), slow->m_statement, qstrlen(slow->m_statement)) == 0)
            QThread::msleep(slow->m_ms);
        return 0;
    }

    sqlite3* m_handle;
    const char* m_statement;
    int m_ms;
};

} // namespace karven::test
