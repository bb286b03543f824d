#pragma once

#include <QString>

namespace karven {

// Opens "veritabani.db" of folder (the working folder at start) as the program's connection and clears the
// cashier signed-in flags. Returns the Turkish text that ends the start, or an empty text.
QString openProgramDatabase(const QString& folder);

} // namespace karven
