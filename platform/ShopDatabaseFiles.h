#pragma once

#include <QString>

namespace karven {

// The program's database is SQLite's alone. Closing any descriptor of a file drops every POSIX lock this
// process holds on it, SQLite's included, so no other code may open the database or its -wal, -shm and
// -journal files, not even to read them.

// The database in use; the data layer sets it whenever it opens one (empty: none).
void setShopDatabasePath(const QString& path);
QString shopDatabasePath();

// Whether path is the database in use or one of its companion files, by canonical path and by the file
// itself (a link or another name of it counts; a database opened through a link has its companions beside
// the link's target). Nothing is opened to find out.
bool isShopDatabaseFile(const QString& path);

// The check every place that opens or replaces a file the user chose makes first: false and a Turkish
// *error when path is one of the database's files.
bool refuseShopDatabaseFile(const QString& path, QString* error);

} // namespace karven
