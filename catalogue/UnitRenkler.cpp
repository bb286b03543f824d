/*
 * Builds the colour editor on the shared catalogue list window. Unlike the group editor, it locks
 * its opener while it is still being constructed, before it is shown.
 */
#include "catalogue/UnitRenkler.h"

namespace karven {

TFormRenkler::TFormRenkler(const QSqlDatabase& db, QWidget* opener)
    : CatalogueListWindow(db, CatalogueList::Colours, QSize(430, 475), opener)
{
    lockOpener();
}

TFormRenkler* TFormRenkler::open(const QSqlDatabase& db, QWidget* opener)
{
    auto* window = new TFormRenkler(db, opener);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace karven
