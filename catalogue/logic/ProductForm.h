#pragma once

#include "platform/Formats.h"

#include "data/ProductStore.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// The stock entry window's inputs as typed, each the text of its control.
struct ProductForm
{
    QString seriNumarasi; // barcode
    QString urunAdi;      // name
    QString group;        // the group name chosen in ComboKategoriler; empty when none is chosen
    bool groupChosen = false;
    QString stoktakiBirimMiktari; // stock
    QString birimAlisFiyati;      // purchase price
    QString birimSatisFiyati;     // sale price
    QString secondPrice;          // Edit1, BirimSatisFiyati2
    QString limit;                // Edit2, LIMIT
    QString marka;                // Edit3
    QString model;                // Edit4
    QString beden;                // ComboBox1, empty when none is chosen
    QString renk;                 // ComboBox2, empty when none is chosen

    // Hidden holders: what a loaded product carries back into its row.
    QString urunNo;     // number of the loaded product, empty for a new one
    QString KategoriNo; // group number of the chosen group
    QString UrunAciklamasi;
    QString ureticiNo;
    QString sonKullanmaTarihi; // "dd.MM.yyyy"
};

// The input a save check points at.
enum class ProductField {
    None,
    Barcode,
    Name,
    PurchasePrice,
    SalePrice,
    Group,
    ExpiryDate,
    Stock,
    SecondPrice,
    Limit,
};

struct FormProblem
{
    ProductField field = ProductField::None;
    QString message;
};

// The save checks in their order; the first that fails, or nothing when the form may be saved. After the
// six checks of the window come the amounts: a text that is not an amount ("12.50", letters), and a price
// below 0 or beyond the till's limit (AmountBounds), is refused here, before anything is written.
std::optional<FormProblem> checkProductForm(const ProductForm& form, const QDate& today);

// The form's values on top of base (the stored row when updating, a blank product when adding): empty
// stock and limit become 0, an empty second price takes the sale price, an empty manufacturer 0. The
// form must have passed checkProductForm.
Product productFromForm(const ProductForm& form, Product base, int groupNumber);

// The inputs a loaded product fills, each value in its text form ("12,5" for twelve and a half); an amount
// stored empty gives an empty box.
ProductForm formFromProduct(const Product& product);

// The save of the stock entry window. In update mode the product numbered in urunNo is changed, in new
// mode one is added; the barcode may belong to no other product, and the group number is the one of the
// chosen group's name. Nothing is written when the outcome is not saved.
struct SaveOutcome
{
    bool saved = false;
    qint64 urunNo = 0;
    ProductField field = ProductField::None; // the input to fix when not saved
    QString message;                         // the success or refusal text
};

SaveOutcome saveProduct(const QSqlDatabase& db, const ProductForm& form, bool updateMode, const QDate& today);

} // namespace karven
