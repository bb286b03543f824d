#include "data/Database.h"

#include "data/DatabaseFiles.h"
#include "data/Sql.h"
#include "data/TurkishSqlFunctions.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

namespace karven {

void QuickCheckStop::stop()
{
    const std::lock_guard lock(m_mutex);
    m_stopped = true;
    // The connection stays open while attached: the check closes it only after detach().
    if (m_handle)
        sqlite3_interrupt(m_handle);
}

bool QuickCheckStop::stopped() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopped;
}

bool QuickCheckStop::attach(sqlite3* handle)
{
    const std::lock_guard lock(m_mutex);
    m_handle = handle;
    return !m_stopped;
}

void QuickCheckStop::detach()
{
    const std::lock_guard lock(m_mutex);
    m_handle = nullptr;
}

QString Database::quickCheck(const QString& path, QuickCheckStop* stop)
{
    sqlite3* handle = nullptr;
    QStringList problems;
    int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK && registerTurkishText(handle)) {
        sqlite3_busy_timeout(handle, 5000);
        if (stop) {
            // An interrupt that comes before the statement has started is lost: the handler sees the flag then.
            sqlite3_progress_handler(
                handle, 1000, [](void* flag) { return static_cast<const QuickCheckStop*>(flag)->stopped() ? 1 : 0; },
                stop);
            if (!stop->attach(handle))
                code = SQLITE_INTERRUPT;
        }
        sqlite3_stmt* statement = nullptr;
        if (code == SQLITE_OK)
            code = sqlite3_prepare_v2(handle, "PRAGMA quick_check(20)", -1, &statement, nullptr);
        while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            if (line != QLatin1String("ok"))
                problems << line;
            code = SQLITE_OK;
        }
        sqlite3_finalize(statement);
        if (stop)
            stop->detach();
    }
    // Stopped as the program ends: nothing was found, nothing failed. A walk cut short may have called the pages
    // it did not reach unused.
    if (stop && stop->stopped()) {
        sqlite3_close(handle);
        return QString();
    }
    const int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        problems << QString::fromUtf8(sqlite3_errmsg(handle));
    else if (code != SQLITE_DONE && code != SQLITE_OK)
        sql::logFailure(QStringLiteral("quick_check"), code, QString::fromUtf8(sqlite3_errmsg(handle)));
    sqlite3_close(handle);
    if (problems.isEmpty())
        return QString();
    sql::logFailure(QStringLiteral("quick_check"), SQLITE_CORRUPT, problems.join(QLatin1String("; ")));
    return QStringLiteral("Veritabanı dosyasında hasar bulundu:\n%1\nProgramı kapatıp son yedeğinizi bu dosyanın "
                          "yerine kopyalayarak geri yükleyiniz; hasarlı dosyayı silmeyip saklayınız.")
        .arg(shownPath(path));
}

} // namespace karven
