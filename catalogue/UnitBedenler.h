#pragma once

#include "catalogue/CatalogueListWindow.h"

namespace karven {

// "BEDEN EKLE - LİSTELE": the size names a product's `beden` is chosen from. Opened from the stock entry window, which
// stays disabled while it is open and rebuilds its size list when it closes.
class TFormBedenler final : public CatalogueListWindow
{
    Q_OBJECT

public:
    // Creates the editor and shows it; the opener is disabled until it closes.
    static TFormBedenler* open(const QSqlDatabase& db, QWidget* opener);

private:
    TFormBedenler(const QSqlDatabase& db, QWidget* opener);
};

} // namespace karven
