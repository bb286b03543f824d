#pragma once

#include "catalogue/PickerWindow.h"

#include <QSqlDatabase>

namespace karven {

class ProductListModel;

// The product list "Ürün/Stok Listesi": the product picker of the sale screen and of the stock entry window.
// A double-click on a product hands its UrunNo over through productChosen() and closes the list; the opener
// connects productChosen() to what it does with the product (the sale screen adds it to the cart, the stock
// entry window loads it for editing). The window frees itself on close.
class TFormURUN_LISTESI : public PickerWindow
{
    Q_OBJECT

public:
    enum class Mode {
        None,
        Sale,          // URUNSATIS: opened by the sale screen, which stays disabled while the list is open
        CatalogueEdit, // URUNEKLE: opened by the stock entry window, which stays disabled while the list is open
        Button, // hizlibutodangeldi: opened for the quick-sale button hizlibutonNo; the sale screen stays enabled
    };

    // Created for opener (it goes with it), not yet shown.
    TFormURUN_LISTESI(const QSqlDatabase& db, QWidget* opener);

    // The opening protocol: create, show, tick the mode (which disables the opener) and clip the window to
    // its rounded shape. Connect productChosen() right after.
    static TFormURUN_LISTESI* open(const QSqlDatabase& db, Mode mode, QWidget* opener);

    // Ticks the mode control: Sale and CatalogueEdit keep the opener disabled until the list closes.
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    bool URUNSATIS() const { return m_mode == Mode::Sale; }
    bool URUNEKLE() const { return m_mode == Mode::CatalogueEdit; }
    bool hizlibutodangeldi() const { return m_mode == Mode::Button; }
    // The button a list in button mode puts the chosen product on.
    int hizlibutonNo() const { return m_buttonNumber; }
    void setButtonNumber(int number) { m_buttonNumber = number; }

    ProductListModel* model() const;

    void BitBtn1Click();
    void Label2Click();

signals:
    // The product the user double-clicked, by its UrunNo; the opener is enabled again before this.
    void productChosen(qint64 urunNo);

protected:
    bool showOpeningRows() override;
    void handOver(int row) override;

private:
    Mode m_mode = Mode::None;
    int m_buttonNumber = 0;
};

} // namespace karven
