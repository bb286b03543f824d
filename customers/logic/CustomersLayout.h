#pragma once

#include <QPoint>

namespace karven {

// The back-office windows of the customers do not scale: on screens wider than 1152 pixels their controls move
// right by 3/25 of the screen width and, where the window asks for it, down by 17/1000 of it; halves go to the
// even neighbour.
QPoint wideScreenShift(int screenWidth, bool down);

} // namespace karven
