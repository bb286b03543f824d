#pragma once

#include "catalogue/PickerWindow.h"

#include <QSqlDatabase>

namespace karven {

class CustomerListModel;

// The customer list "Cari Listesi": the sale screen's customer picker. It keeps its opener (the sale screen)
// disabled while open; a double-click hands the customer over through customerChosen() and closes the list.
// The grid is read-only. The window frees itself on close.
class TFormCARI_LISTESI : public PickerWindow
{
    Q_OBJECT

public:
    // Created for opener (it goes with it), which is disabled from here until the list closes.
    TFormCARI_LISTESI(const QSqlDatabase& db, QWidget* opener);

    // The opening protocol: create, show, clip to the rounded shape. Connect customerChosen() right after.
    static TFormCARI_LISTESI* open(const QSqlDatabase& db, QWidget* opener);

    CustomerListModel* model() const;

    void Label1Click();
    void Label9Click();

signals:
    // The customer the user double-clicked; the opener is enabled again before this.
    void customerChosen(qint64 musteriNo, const QString& adiSoyadi);

protected:
    bool showOpeningRows() override;
    void handOver(int row) override;
};

} // namespace karven
