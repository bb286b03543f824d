#pragma once

#include <QList>

#include <algorithm>
#include <functional>
#include <utility>

namespace karven {

// Gives the memory freed back to the system: the C library keeps what a program frees inside its heap for its next
// allocations, so after a whole catalogue's rows the program would go on holding hundreds of megabytes.
void returnFreedMemory();
// Around letting go of a long list: small blocks freed meanwhile are merged as they are freed, not all at once when the
// memory is given back (a second for a million products' rows).
void mergeFreedBlocks(bool merge);

// Lets go of a long list a slice at a time, with between called after each slice: the rows of a whole catalogue
// take seconds to free, and the window answers meanwhile. list is empty afterwards; a list another copy still holds
// goes with that copy. What a long list held is given back to the system.
template <typename T> void releaseInSlices(QList<T>& list, const std::function<void()>& between, qsizetype slice = 4096)
{
    QList<T> held = std::move(list);
    list = QList<T>();
    if (!held.isDetached())
        return;
    const bool longList = held.size() > 16 * slice;
    if (longList)
        mergeFreedBlocks(true);
    while (!held.isEmpty()) {
        held.resize(std::max<qsizetype>(0, held.size() - slice));
        between();
    }
    held = QList<T>();
    if (longList) {
        mergeFreedBlocks(false);
        returnFreedMemory();
        between();
    }
}

} // namespace karven
