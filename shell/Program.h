#pragma once

namespace karven {

// The program: single-instance guard, application title, database, main window, then the event loop.
// Returns the process exit code: 1 when the start is refused.
int runProgram(int argc, char** argv);

} // namespace karven
