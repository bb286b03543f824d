#pragma once

#include "data/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace karven::test {

// A fresh shop database opened as the program's own connection, as the windows reach it. Another database
// file can be made beside it for switching.
class ProgramDatabase
{
public:
    ProgramDatabase()
    {
        m_path = makeDatabase(QStringLiteral("veritabani.db"));
        const OpenResult opened = Database::open(m_path);
        EXPECT_TRUE(opened.ok()) << opened.error.toStdString();
    }
    ~ProgramDatabase() { Database::close(); }
    ProgramDatabase(const ProgramDatabase&) = delete;
    ProgramDatabase& operator=(const ProgramDatabase&) = delete;

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // Creates another empty shop database in the same folder.
    QString makeDatabase(const QString& name) const
    {
        const QString path = m_dir.filePath(name);
        QString error;
        EXPECT_TRUE(Database::create(path, &error)) << error.toStdString();
        return path;
    }

    static void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(Database::connection());
        q.prepare(sql);
        for (const QVariant& value : values)
            q.addBindValue(value);
        if (!q.exec())
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    static QVariant scalar(const QString& sql)
    {
        QSqlQuery q(Database::connection());
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return QVariant();
        }
        return q.value(0);
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace karven::test
