#pragma once

#include <QString>

namespace karven {

// Opens "veritabani.db" of folder (the working folder at start) as the program's connection and clears the
// cashier signed-in flags. Returns the Turkish text that ends the start, or an empty text; the single-instance
// message when another program holds the database.
QString openProgramDatabase(const QString& folder);

// The settings files must be readable before anything is decided from them: a damaged file would read as a
// shop without accounts, and the sign-in would be skipped. Returns the Turkish text that ends the start (a
// file that exists but cannot be read or parsed), or an empty text. No file at all is the first start.
QString checkProgramSettings();

} // namespace karven
