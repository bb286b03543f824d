#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace karven::test {

// A fresh shop database made from the schema in a temporary folder and opened on a connection of its own,
// as the program opens its database. Closed and removed with the object.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }
    QString path() const { return m_path; }
    QString connectionName() const { return m_connection; }
    // Empty when the database was created and opened.
    QString error() const { return m_error; }

    // Runs one SQL statement for a test's set-up; fails the running test when it does not run.
    void exec(const QString& sql) const;
    // The first column of the first row of a query, for checks.
    QVariant scalar(const QString& sql) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connection;
    QString m_error;
};

// The first column of the first row of a query on the shop database in the file path, read on a connection of its
// own that is closed again: for a test that checks what a running program wrote. Empty when it cannot be read.
QVariant scalarInFile(const QString& path, const QString& sql);

} // namespace karven::test
