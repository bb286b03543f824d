/*
 * Builds the group editor on the shared catalogue list window and opens it. The window is shown,
 * raised and activated first, and only then locks its opener.
 */
#include "catalogue/UnitKategoriBilgileriD.h"

namespace karven {

TformKategoriBilgileriD::TformKategoriBilgileriD(const QSqlDatabase& db, Opener from, QWidget* opener)
    : CatalogueListWindow(db, CatalogueList::Groups, QSize(658, 498), opener), m_from(from)
{
}

TformKategoriBilgileriD* TformKategoriBilgileriD::open(const QSqlDatabase& db, Opener from, QWidget* opener)
{
    auto* window = new TformKategoriBilgileriD(db, from, opener);
    window->show();
    window->raise();
    window->activateWindow();
    window->lockOpener();
    return window;
}

} // namespace karven
