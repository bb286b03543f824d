#pragma once

#include "TraceWatch.h"

#include <QSqlDatabase>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace karven::test {

// Each product the import adds (or each statement that starts with another text) takes a few milliseconds more
// while this lives, so that a write of a few hundred rows outlasts the moment before its progress shows, on any
// machine. It watches the SQLite handle under the connection (and, when asked, those opened meanwhile: a long
// transaction's own): the import carries no hook.
class SlowProductWrites
{
public:
    explicit SlowProductWrites(const QSqlDatabase& db, const char* statement = "INSERT INTO Urunler", int ms = 3,
                               TraceWatch::Connections watched = TraceWatch::Connections::Given)
        : m_watch(
              db, SQLITE_TRACE_STMT,
              [statement, ms](unsigned, void*, void* text) {
                  if (text && qstrncmp(static_cast<const char*>(text), statement, qstrlen(statement)) == 0)
                      QThread::msleep(ms);
              },
              watched)
    {
        EXPECT_TRUE(m_watch.isWatching());
    }

private:
    TraceWatch m_watch;
};

} // namespace karven::test
