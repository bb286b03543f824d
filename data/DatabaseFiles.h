#pragma once

#include <QString>

namespace karven {

// The shop database's file as the data layer's own units speak of it (not for the stores).

// The path as the user reads it in a message: a long one by its end, where the file's name is.
QString shownPath(const QString& path);
// Whether a file can be made in folder: SQLite keeps its side files ("-wal", "-shm") beside the database.
// Tried rather than judged from the permissions, which a read-only mount or an ACL do not show.
bool folderWritable(const QString& folder);
// "The folder of path cannot be written", naming it.
QString folderNotWritableText(const QString& path);
// Removes the file at path and SQLite's side files of it.
void removeFileSet(const QString& path);

} // namespace karven
