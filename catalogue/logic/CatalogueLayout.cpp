/*
 * Computes the catalogue windows' geometry from the screen or grid width, mostly through
 * proportional() as width × numerator / denominator. The one exception is widenedColumnWidths,
 * which moves whole pixels between columns of a grid.
 */
#include "catalogue/logic/CatalogueLayout.h"

#include "platform/Rounding.h"

#include <algorithm>

namespace karven {

QPoint stockEntryOffset(int screenWidth)
{
    if (screenWidth <= 1152)
        return {};
    // For example, a width of 1920 gives about 230 right (1920 × 3 / 25 = 230.4) and about 33 down
    // (1920 × 17 / 1000 = 32.64).
    return {proportional(screenWidth, 3, 25), proportional(screenWidth, 17, 1000)};
}

QList<int> pickerColumnWidths(int gridWidth, const QList<int>& shares)
{
    QList<int> widths;
    for (const int share : shares)
        widths << proportional(gridWidth, share, 10000);
    return widths;
}

QList<int> widenedColumnWidths(QList<int> widths, int column, int wanted, const QList<int>& names, int nameFloor,
                               int spare)
{
    // A column out of range, or wanted not above its width, returns the widths unchanged.
    if (column < 0 || column >= widths.size())
        return widths;
    for (int needed = wanted - widths.at(column); needed > 0; --needed) {
        // A pixel at a time from the widest name: the names end alike wide, none cut first to its floor.
        int widest = -1;
        for (const int name : names) {
            if (name != column && name >= 0 && name < widths.size() && widths.at(name) > nameFloor &&
                (widest < 0 || widths.at(name) > widths.at(widest)))
                widest = name;
        }
        if (widest >= 0)
            --widths[widest];
        else if (spare-- <= 0)
            break;
        ++widths[column];
    }
    return widths;
}

QList<qsizetype> widestTextCandidates(const QList<qsizetype>& lengths)
{
    const qsizetype longest = lengths.isEmpty() ? 0 : *std::max_element(lengths.cbegin(), lengths.cend());
    QList<qsizetype> candidates;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        // Zero lengths never qualify. With a longest of 20, lengths of 14 or more are kept, since
        // 14 × 10 ≥ 20 × 7.
        if (lengths.at(i) > 0 && lengths.at(i) * 10 >= longest * 7)
            candidates << i;
    }
    // stable_sort keeps equal lengths in their given order before the list is cut to
    // widestTextCandidatesMost.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&lengths](qsizetype a, qsizetype b) { return lengths.at(a) > lengths.at(b); });
    if (candidates.size() > widestTextCandidatesMost)
        candidates.resize(widestTextCandidatesMost);
    return candidates;
}

int pickerTitlePointSize(int screenWidth)
{
    return proportional(screenWidth, 8, 1000);
}

int productBrowserShift(int screenWidth)
{
    // A width of exactly 1152 gives no shift.
    return screenWidth > 1152 ? proportional(screenWidth, 1, 33) : 0;
}

int productBrowserTitlePoints(int screenWidth)
{
    return proportional(screenWidth, 11, 1000);
}

int productBrowserCellPoints(int screenWidth)
{
    return proportional(screenWidth, 9, 1000);
}

} // namespace karven
