#pragma once

#include "catalogue/CatalogueListWindow.h"

namespace karven {

// "GRUP EKLE - LİSTELE": the product groups with their VAT rates. The weighed-goods group cannot be loaded for
// change. Opened from the main window's tile (AANFORM) or from the stock entry window (URUNEKLE); the opener
// stays disabled while it is open, and the stock entry window rebuilds its group list when it closes.
class TformKategoriBilgileriD final : public CatalogueListWindow
{
    Q_OBJECT

public:
    enum class Opener { MainWindow, StockEntry };

    // Creates the editor, shows it and ticks the opener's mode flag, which disables the opener.
    static TformKategoriBilgileriD* open(const QSqlDatabase& db, Opener from, QWidget* opener);

    bool URUNEKLE() const { return m_from == Opener::StockEntry; }
    bool AANFORM() const { return m_from == Opener::MainWindow; }

private:
    TformKategoriBilgileriD(const QSqlDatabase& db, Opener from, QWidget* opener);

    Opener m_from;
};

} // namespace karven
