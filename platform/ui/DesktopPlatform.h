#pragma once

namespace karven {

// Installs the real prompt (message boxes, file dialogs) and the real beeper (tone, system beep without
// audio) as the program's process-wide instances. Called once at start, after the QApplication exists.
void installDesktopPlatform();

} // namespace karven
