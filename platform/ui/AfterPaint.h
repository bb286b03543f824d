#pragma once

#include <functional>

class QWidget;

namespace karven {

// Runs work once from the event loop, after widget's next paint has been delivered: work that the first
// screen does not show waits until that screen is on the glass. A widget not on show runs it at once.
void runAfterNextPaint(QWidget* widget, std::function<void()> work);

} // namespace karven
