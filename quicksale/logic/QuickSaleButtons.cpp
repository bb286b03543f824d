/*
 * Turns catalogue rows and the settings row into what the quick-sale buttons and the page selector
 * show. loadQuickSaleProducts reads the rows through ProductStore and keeps only those whose
 * HIZLIBUTON_NO selects a button. quickSaleButtonTable then puts each kept product at its button's
 * index, and quickSaleButtonLook builds each button's caption, panel colour and resolved picture
 * path. loadQuickSalePageLook reads the settings row into page titles and two colours, using the
 * design captions and colours where the row gives none. The functions share no state and can be
 * called in any order.
 */
#include "quicksale/logic/QuickSaleButtons.h"

#include "data/ProductStore.h"
#include "data/SettingsRowStore.h"
#include "platform/ColourText.h"
#include "platform/Formats.h"
#include "quicksale/logic/QuickSaleLayout.h"

#include <QDir>

namespace karven {

namespace {

constexpr quint32 kDesignButtonColour = 0x00C56F21;
constexpr quint32 kDesignSelectorColour = 0x000000FF; // clRed

// Both the buttons and the selector use this, so an empty or unreadable colour text always ends in
// the given fallback and never in an invalid QColor.
QColor colourOr(const QString& text, const QColor& fallback)
{
    const std::optional<QColor> colour = quickSaleOwnColour(text);
    return colour ? *colour : fallback;
}

} // namespace

QColor quickSaleDesignButtonColour()
{
    return toQColor(kDesignButtonColour);
}

QColor quickSaleDesignSelectorColour()
{
    return toQColor(kDesignSelectorColour);
}

int quickSaleButtonNumber(const QString& text)
{
    // Only one to three plain digits with no leading zero are accepted, so signs, spaces and "07"
    // never reach toInt; the range check below then turns "1" or "450" into 0.
    if (text.isEmpty() || text.size() > 3 || text.front() == u'0')
        return 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    // toInt cannot fail here because every character was checked to be a digit.
    const int number = text.toInt();
    return isQuickSaleButton(number) ? number : 0;
}

std::optional<QuickSaleButtonProduct> quickSaleButtonProduct(const Product& product)
{
    // A row with HIZLIBUTON_NO "37" gives a product on button 37, and one with "" or "abc" gives
    // nothing.
    const int number = quickSaleButtonNumber(product.HIZLIBUTON_NO);
    if (number == 0)
        return std::nullopt;
    QuickSaleButtonProduct button;
    button.number = number;
    button.name = product.UrunAdi;
    button.price1 = product.BirimSatisFiyati;
    button.price2 = product.BirimSatisFiyati2;
    button.picturePath = product.URUN_RESIM;
    button.colourText = product.BUTON_RENK;
    return button;
}

QString quickSaleCaption(const QuickSaleButtonProduct& product, QuickSalePriceMode mode)
{
    // The button shows what a press charges: a product without a second price sells at its first.
    const bool second = mode == QuickSalePriceMode::Second && !product.price2.isZero();
    const Currency price = second ? product.price2 : product.price1;
    return product.name + QStringLiteral("\r\n") + moneyText(price);
}

std::optional<QColor> quickSaleOwnColour(const QString& colourText)
{
    if (colourText.isEmpty())
        return std::nullopt;
    const std::optional<quint32> value = readColourText(colourText);
    if (!value)
        return std::nullopt;
    return toQColor(*value);
}

QString resolvePicturePath(const QString& stored, const QString& folder)
{
    if (stored.trimmed().isEmpty())
        return {};
    QString path = stored;
    path.replace(u'\\', u'/');
    // The backslashes are replaced first so that the relative test sees "/":
    // "RESIMLER\buton37.JPG" with folder "C:/k" becomes "C:/k/RESIMLER/buton37.JPG".
    if (QDir::isRelativePath(path))
        path = QDir(folder).filePath(path);
    return QDir::cleanPath(path);
}

QuickSaleButtonLook quickSaleEmptyLook(const QColor& defaultColour)
{
    return {QString(), defaultColour, QString()};
}

QuickSaleButtonLook quickSaleButtonLook(const QuickSaleButtonProduct& product, QuickSalePriceMode mode,
                                        const QColor& defaultColour, const QString& folder)
{
    QuickSaleButtonLook look;
    look.caption = quickSaleCaption(product, mode);
    look.colour = colourOr(product.colourText, defaultColour);
    look.picturePath = resolvePicturePath(product.picturePath, folder);
    return look;
}

QuickSaleButtonTable quickSaleButtonTable(const std::vector<QuickSaleButtonProduct>& products)
{
    QuickSaleButtonTable table;
    for (const QuickSaleButtonProduct& product : products) {
        if (!isQuickSaleButton(product.number))
            continue;
        // A slot is filled only while it is empty, so a later product with the same number never
        // replaces the first.
        std::optional<QuickSaleButtonProduct>& slot = table[product.number - kFirstQuickSaleButton];
        if (!slot)
            slot = product;
    }
    return table;
}

std::optional<std::vector<QuickSaleButtonProduct>> loadQuickSaleProducts(const QSqlDatabase& db, QString* error)
{
    QString readError;
    const QList<Product> rows = ProductStore(db).withButtonsShown(&readError);
    // A failure is recognised by the error text, not by the rows, so an empty but successful
    // result still gives an empty list.
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    std::vector<QuickSaleButtonProduct> products;
    products.reserve(rows.size());
    for (const Product& row : rows) {
        // Rows whose button text selects no button are dropped here, which leaves the table with
        // nothing for them.
        if (std::optional<QuickSaleButtonProduct> product = quickSaleButtonProduct(row))
            products.push_back(std::move(*product));
    }
    return products;
}

QuickSalePageLook quickSalePageLook(const std::optional<QuickSalePageSettings>& settings)
{
    QuickSalePageLook look;
    for (int page = 1; page <= kQuickSalePageCount; ++page) {
        QString& title = look.titles[page - 1];
        // Without a row every page takes its design caption, and a row with fewer titles than
        // pages leaves the missing pages with empty titles.
        if (!settings)
            title = selectorSlotOfPage(page)->designCaption;
        else if (page - 1 < settings->titles.size())
            title = settings->titles[page - 1];
    }
    // With no row, the empty text makes both colours fall back to the design colours.
    look.selectorColour = colourOr(settings ? settings->PLURENK : QString(), quickSaleDesignSelectorColour());
    look.defaultButtonColour =
        colourOr(settings ? settings->PULUHIZLITUSLAR : QString(), quickSaleDesignButtonColour());
    return look;
}

QuickSalePageLook loadQuickSalePageLook(const QSqlDatabase& db, QString* error)
{
    QString readError;
    const std::optional<QuickSalePageSettings> settings = SettingsRowStore(db).pageSettings(&readError);
    // The error is passed on, but a look is still built from whatever the store returned.
    if (!readError.isEmpty() && error)
        *error = readError;
    return quickSalePageLook(settings);
}

} // namespace karven
