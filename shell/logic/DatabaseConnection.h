#pragma once

#include <QString>

namespace karven {

// The file a typed or stored path names: Windows separators are accepted, a relative path is taken from the
// working folder.
QString databasePathFromText(const QString& text);

// The connection editor's connect operation. An empty text is refused; otherwise the program's connection
// moves to the named database, and only then is the text stored (settings::VeritabaniYOLU). True when both
// were done. On failure *error holds the Turkish message to show and *switched tells whether the program
// works on the new database all the same (it moved, but the path could not be stored for the next start).
bool connectDatabase(const QString& text, QString* error, bool* switched = nullptr);

// At start: a stored path replaces the working folder's database. Returns the warning to show when the stored
// path cannot be used; the working folder's database then stays in use and the stored value is kept.
QString connectStoredDatabase();

} // namespace karven
