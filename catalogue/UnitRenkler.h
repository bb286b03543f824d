#pragma once

#include "catalogue/CatalogueListWindow.h"

namespace karven {

// "RENK EKLE - LİSTELE": the colour names a product's `renk` is chosen from. Opened from the stock entry window, which
// stays disabled while it is open and rebuilds its colour list when it closes.
class TFormRenkler final : public CatalogueListWindow
{
    Q_OBJECT

public:
    // Creates the editor and shows it; the opener is disabled until it closes.
    static TFormRenkler* open(const QSqlDatabase& db, QWidget* opener);

private:
    TFormRenkler(const QSqlDatabase& db, QWidget* opener);
};

} // namespace karven
