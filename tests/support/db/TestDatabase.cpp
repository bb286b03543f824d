/*
 * Sets up a temporary shop database through the program's own Database create and open calls. It
 * also lets tests run SQL on it, or read from another file, and reports any failure through gtest
 * without stopping the test.
 */
#include "support/db/TestDatabase.h"

#include "data/Database.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace karven::test {

TestDatabase::TestDatabase()
{
    // The running number gives each object a distinct connection name (test-1, test-2 and so on),
    // so two objects alive at once never share one.
    static int counter = 0;
    m_connection = QStringLiteral("test-%1").arg(++counter);
    m_path = m_dir.filePath(Database::fileName());
    if (!Database::create(m_path, &m_error))
        return;
    const OpenResult opened = Database::open(m_path, m_connection);
    m_error = opened.error;
}

TestDatabase::~TestDatabase()
{
    Database::close(m_connection);
}

void TestDatabase::exec(const QString& sql) const
{
    QSqlQuery q(db());
    if (!q.exec(sql))
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

QVariant TestDatabase::scalar(const QString& sql) const
{
    QSqlQuery q(db());
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return QVariant();
    }
    return q.value(0);
}

QVariant scalarInFile(const QString& path, const QString& sql)
{
    const QString connection = QStringLiteral("test-file-check");
    QVariant value;
    {
        const OpenResult opened = Database::open(path, connection);
        QSqlQuery query(opened.db);
        if (opened.ok() && query.exec(sql) && query.next())
            value = query.value(0);
    }
    Database::close(connection);
    return value;
}

} // namespace karven::test
