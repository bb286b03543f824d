#pragma once

#include <QSqlDatabase>
#include <QString>

namespace karven {

// Brings an open shop database of an earlier schema version up to the program's, all or nothing. The error text
// (Turkish, naming the file shown as file) when it fails; empty when the database is up to date.
QString upgradeSchema(const QSqlDatabase& db, int version, const QString& file);

} // namespace karven
