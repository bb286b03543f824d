#pragma once

namespace karven {

// Called right after each application object is made. Qt's application object takes the C library's locale from
// the session, and a shop's desktop runs in Turkish, with a decimal comma: every library that formats or reads a
// number with the C library (libxlsxwriter's column widths and page margins, printf, strtod) would then write
// "10,7109375" where the file's format wants "10.7109375". This puts the C library's numbers back to the dot, as
// Qt's own documentation advises, so that every file the program writes is the same in every session. The numbers
// the user reads go through QLocale (installTurkishLook), which does not follow the C library; the session's other
// categories (its characters, keyboard input) stay as they are.
void resetNumericLocale();

} // namespace karven
