#include "catalogue/logic/CatalogueLayout.h"

#include "platform/Rounding.h"

namespace karven {

QPoint stockEntryOffset(int screenWidth)
{
    if (screenWidth <= 1152)
        return {};
    return {proportional(screenWidth, 3, 25), proportional(screenWidth, 17, 1000)};
}

QList<int> pickerColumnWidths(int gridWidth, const QList<int>& shares)
{
    QList<int> widths;
    for (const int share : shares)
        widths << proportional(gridWidth, share, 10000);
    return widths;
}

QList<int> widenedColumnWidths(QList<int> widths, int column, int wanted, const QList<int>& names, int nameFloor)
{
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
        if (widest < 0)
            break;
        --widths[widest];
        ++widths[column];
    }
    return widths;
}

int pickerTitlePointSize(int screenWidth)
{
    return proportional(screenWidth, 8, 1000);
}

int productBrowserShift(int screenWidth)
{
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
