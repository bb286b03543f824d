#pragma once

struct sqlite3;

namespace karven {

// Registers on an SQLite handle what makes its text comparisons Turkish: LIKE folds letter case by Turkish rules
// ("i" finds "İ", "ı" finds "I"), and the collation TURKCE orders by the Turkish alphabet (turkishCompare).
// Every connection to a shop database gets them; false when SQLite refused one.
bool registerTurkishText(sqlite3* handle);

} // namespace karven
