#pragma once

namespace karven {

// Ends the program the user said "Evet" to: its event loop, and every loop nested in it, returns once the handler
// that asks has returned, whatever windows are open; what follows the loop (the database closed, the lock let go)
// then runs. Not QCoreApplication::quit(): in Qt 6 that first closes every window, and a window that asks on its
// close (the main window's "ÇIKIŞ") or refuses stops the end. Nor do the windows' own closes belong to an end: the
// sale screen's would empty a cart that the next start is to show.
void endProgram();

} // namespace karven
