#pragma once

#include <QString>

namespace karven {

// The stored database path (the connection editor's value): the last path connected successfully through
// the editor; absent or empty means "veritabani.db" of the working folder.
inline const QString kDatabasePathSetting = QStringLiteral("VeritabaniYOLU");

// The file a typed or stored path names: Windows separators are accepted, a relative path is taken from the
// working folder.
QString databasePathFromText(const QString& text);

// The connection editor's connect operation. An empty text is refused; otherwise the program's connection
// moves to the named database, and only then is the text stored. On failure the database in use stays in
// use and *error holds the Turkish message to show.
bool connectDatabase(const QString& text, QString* error);

// At start: a stored path replaces the working folder's database. Returns the warning to show when the stored
// path cannot be used; the working folder's database then stays in use and the stored value is kept.
QString connectStoredDatabase();

} // namespace karven
