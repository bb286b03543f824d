#pragma once

#include <QByteArray>
#include <QList>

struct sqlite3;

namespace karven::bench {

// One statement as the program ran it: its SQL with the values it was given, and how many rows it read.
struct RecordedStatement
{
    QByteArray sql;
    qint64 rows = 0;
};

// The statements a piece of the program runs, recorded while the recorder lives: on the connection given and on
// every connection opened meanwhile. Statements run by triggers belong to the statement that fired them. One
// recorder at a time.
class SqlRecorder
{
public:
    explicit SqlRecorder(sqlite3* open = nullptr);
    ~SqlRecorder();
    SqlRecorder(const SqlRecorder&) = delete;
    SqlRecorder& operator=(const SqlRecorder&) = delete;

    const QList<RecordedStatement>& statements() const { return m_statements; }

private:
    static int traced(unsigned kind, void* self, void* statement, void* text);
    static int watchNewConnection(sqlite3* handle, const char** error, const struct sqlite3_api_routines* api);
    void watch(sqlite3* handle);

    sqlite3* m_open;
    QList<RecordedStatement> m_statements;
};

// The raw-SQLite floor of what was recorded: the same statements through the C API on handle, each reading as many
// rows (and each row's columns) as the program read. A failing statement is skipped; a transaction left open is
// rolled back.
void replay(sqlite3* handle, const QList<RecordedStatement>& statements);

} // namespace karven::bench
