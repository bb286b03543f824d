#include "data/CommitStart.h"

#include "data/Sql.h"

#include <sqlite3.h>

namespace karven {

CommitStart::CommitStart(const QSqlDatabase& db, std::function<void()> started)
    : m_handle(sql::handle(db)), m_started(std::move(started))
{
    if (m_handle && m_started)
        sqlite3_commit_hook(m_handle, &CommitStart::hook, this);
}

CommitStart::~CommitStart()
{
    if (m_handle && m_started)
        sqlite3_commit_hook(m_handle, nullptr, nullptr);
}

int CommitStart::hook(void* self)
{
    try {
        static_cast<CommitStart*>(self)->m_started();
    } catch (...) { // nothing crosses SQLite's C frames; the commit is what matters
    }
    return 0; // the commit goes on
}

} // namespace karven
