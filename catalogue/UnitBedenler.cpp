/*
 * Builds the size-name editor on the shared catalogue list window, locking its opener, and shows
 * it raised and focused when opened.
 */
#include "catalogue/UnitBedenler.h"

namespace karven {

TFormBedenler::TFormBedenler(const QSqlDatabase& db, QWidget* opener)
    : CatalogueListWindow(db, CatalogueList::Sizes, QSize(430, 475), opener)
{
    lockOpener();
}

TFormBedenler* TFormBedenler::open(const QSqlDatabase& db, QWidget* opener)
{
    auto* window = new TFormBedenler(db, opener);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace karven
