#pragma once

#include <QList>

#include <algorithm>
#include <functional>
#include <utility>

namespace karven {

// Lets go of a long list a slice at a time, with between called after each slice: the rows of a whole catalogue
// take seconds to free, and the window answers meanwhile. list is empty afterwards; a list another copy still holds
// goes with that copy.
template <typename T> void releaseInSlices(QList<T>& list, const std::function<void()>& between, qsizetype slice = 4096)
{
    QList<T> held = std::move(list);
    list = QList<T>();
    if (!held.isDetached())
        return;
    while (!held.isEmpty()) {
        held.resize(std::max<qsizetype>(0, held.size() - slice));
        between();
    }
}

} // namespace karven
