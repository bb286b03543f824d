#pragma once

#include <QIcon>

namespace karven {

// The program's own icon: a white "K" on the till's blue with a receipt's green edge, drawn at the sizes
// window frames and task bars ask for.
const QIcon& programIcon();

} // namespace karven
