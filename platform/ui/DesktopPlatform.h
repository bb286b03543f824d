#pragma once

namespace karven {

// Installs the program's Turkish look (Qt's own texts, number boxes and the font stand-ins), the real prompt
// (message boxes, file dialogs) and the real beeper (tone, system beep without audio) as the program's
// process-wide instances. Called once at start, after the QApplication exists, before any window.
void installDesktopPlatform();

} // namespace karven
