#pragma once

#include <QtGlobal>

namespace karven::test {

// Asks the window manager of this program's display to close window as its × and Alt+F4 do (_NET_CLOSE_WINDOW:
// openbox sends the window WM_DELETE_WINDOW), whatever has the keyboard; false off X11.
bool askWindowManagerToClose(quint64 window);

} // namespace karven::test
