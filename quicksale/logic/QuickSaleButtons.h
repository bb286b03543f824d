#pragma once

#include "data/SettingsRowStore.h"
#include "platform/Currency.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QSqlDatabase;

namespace karven {

struct Product;

// Which sale price the till charges and the buttons show.
enum class QuickSalePriceMode { First, Second };

// What a quick-sale button needs of the product it carries.
struct QuickSaleButtonProduct
{
    int number = 0; // 2 to 449
    QString name;
    Currency price1;
    Currency price2;
    QString picturePath; // as stored: empty, relative to the working folder or absolute; "\" accepted
    QString colourText;  // as stored: empty means no colour of its own
};

// The design colour of a button panel, $00C56F21; also the default when the settings hold no valid colour.
QColor quickSaleDesignButtonColour();
// The design colour of the page selector (clRed); the fallback for an unreadable selector colour.
QColor quickSaleDesignSelectorColour();

// A button number written as text selects the button whose decimal digits are exactly that text:
// "7" gives 7; "", "07", " 7", "1" and "450" give 0 (no button).
int quickSaleButtonNumber(const QString& text);

// The product of a catalogue row, or nothing when its HIZLIBUTON_NO selects no button.
std::optional<QuickSaleButtonProduct> quickSaleButtonProduct(const Product& product);

// Name, a line break and the price of the mode as price text; in the second mode a product without a
// second price shows its first price, which is what the sale charges for it.
QString quickSaleCaption(const QuickSaleButtonProduct& product, QuickSalePriceMode mode);

// The button's own colour; an empty or unreadable colour text gives none (the button takes the default).
std::optional<QColor> quickSaleOwnColour(const QString& colourText);

// A stored picture path as a path on this machine: "\" read as "/", a relative path taken from folder.
// Empty or blank text gives the empty path (no picture).
QString resolvePicturePath(const QString& stored, const QString& folder);

// Everything a button shows.
struct QuickSaleButtonLook
{
    QString caption;     // empty: the empty look
    QColor colour;       // panel colour
    QString picturePath; // resolved; empty: no picture
};

QuickSaleButtonLook quickSaleEmptyLook(const QColor& defaultColour);
QuickSaleButtonLook quickSaleButtonLook(const QuickSaleButtonProduct& product, QuickSalePriceMode mode,
                                        const QColor& defaultColour, const QString& folder);

// Buttons 2 to 449 with the product each carries (index number - 2). Products outside 2 to 449 are
// dropped; where two carry one number the first in the given order wins.
using QuickSaleButtonTable = std::array<std::optional<QuickSaleButtonProduct>, 448>;
QuickSaleButtonTable quickSaleButtonTable(const std::vector<QuickSaleButtonProduct>& products);

// Every product that carries a button, in one query through the product store. nullopt and a Turkish
// *error when the query fails.
std::optional<std::vector<QuickSaleButtonProduct>> loadQuickSaleProducts(const QSqlDatabase& db,
                                                                         QString* error = nullptr);

// What the page selector and the buttons take from the settings row.
struct QuickSalePageLook
{
    std::array<QString, 14> titles; // page 1 to 14
    QColor selectorColour;
    QColor defaultButtonColour;
};

// The look of the settings row; without a row the design captions and colours. A colour text that does
// not read falls back to the design colour (the settings window stores only readable texts).
QuickSalePageLook quickSalePageLook(const std::optional<QuickSalePageSettings>& settings);

// The page look of the settings row in the database; a failed read gives the fallback look and *error.
QuickSalePageLook loadQuickSalePageLook(const QSqlDatabase& db, QString* error = nullptr);

} // namespace karven
