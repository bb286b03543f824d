/*
 * Moves stock entry values between the window's texts and a Product, and saves them.
 * checkProductForm tests the texts in a fixed order and returns the first problem. saveProduct
 * runs that check first. Then, in one database transaction, it loads the stored row in update
 * mode, refuses a barcode held by another product, resolves the group number, builds the row with
 * productFromForm and inserts or updates it. formFromProduct goes the other way, turning a
 * product's values into the texts the form shows.
 */
#include "catalogue/logic/ProductForm.h"

#include "data/CatalogueStore.h"
#include "data/Database.h"
#include "platform/AmountBounds.h"
#include "platform/Formats.h"
#include "platform/QuotedText.h"

namespace karven {

namespace {

// An amount box as the column takes it: empty gives fallback.
Currency amountOr(const QString& text, Currency fallback)
{
    // A text that does not parse also gives fallback, so this relies on checkProductForm having
    // refused such text first.
    return text.isEmpty() ? fallback : parseAmount(text).value_or(fallback);
}

// An amount as its box shows it: an amount stored empty gives an empty box.
QString amountText(Currency value, bool storedEmpty)
{
    return storedEmpty ? QString() : numberText(value);
}

QString amountMessage(const QString& what)
{
    return QStringLiteral("Lütfen Geçerli Bir %1 Giriniz. Ondalık ayracı virgüldür, Örn. ( 12,50 )").arg(what);
}

} // namespace

std::optional<FormProblem> checkProductForm(const ProductForm& form, const QDate& today)
{
    // Only the length is tested, at least three characters; what kind of characters they are is
    // not checked.
    if (form.seriNumarasi.size() < 3) {
        return FormProblem{ProductField::Barcode,
                           QStringLiteral("Lütfen Geçerli Bir BARKOD No Giriniz. En az üç basamaklı olmalı, Örn. "
                                          "( 100 )")};
    }
    if (form.urunAdi.isEmpty())
        return FormProblem{ProductField::Name, QStringLiteral("Lütfen Stok Adını Giriniz.")};
    // Both prices are required, while stock, second price and limit may stay empty.
    if (form.birimAlisFiyati.isEmpty())
        return FormProblem{ProductField::PurchasePrice, QStringLiteral("Lütfen Alış Fiyatını Giriniz.")};
    if (form.birimSatisFiyati.isEmpty())
        return FormProblem{ProductField::SalePrice, QStringLiteral("Lütfen Satış Fiyatını Giriniz.")};
    if (!form.groupChosen)
        return FormProblem{ProductField::Group, QStringLiteral("Lütfen Bir Grup Seçiniz.")};
    // An empty expiry date is allowed, but a typed one must parse. The refusal shows today's date
    // as the example of the format.
    if (!form.sonKullanmaTarihi.isEmpty() && !parseDateText(form.sonKullanmaTarihi)) {
        return FormProblem{ProductField::ExpiryDate,
                           QStringLiteral("Lütfen Geçerli Bir Tarih Giriniz. Örneğin : ") + dateText(today)};
    }

    // Amounts in the order the row takes them; an empty optional box is no problem. Prices are what the till
    // sells at, so they keep its bounds: a price it would refuse or overflow on is refused here already.
    const struct
    {
        // Refers to the form's own string, so the array is valid only while form is.
        const QString& text;
        ProductField field;
        const char* what;
        // Only prices get the too-large, negative and bounds checks. Stock and limit need only
        // parse, so a negative stock passes.
        bool price;
    } amounts[] = {
        {form.stoktakiBirimMiktari, ProductField::Stock, "Stok Miktarı", false},
        {form.birimAlisFiyati, ProductField::PurchasePrice, "Alış Fiyatı", true},
        {form.birimSatisFiyati, ProductField::SalePrice, "Satış Fiyatı", true},
        {form.secondPrice, ProductField::SecondPrice, "Satış Fiyatı2", true},
        {form.limit, ProductField::Limit, "Asgari Limit", false},
    };
    for (const auto& amount : amounts) {
        if (amount.text.isEmpty())
            continue;
        const QString what = QString::fromUtf8(amount.what);
        bool tooLarge = false;
        const std::optional<Currency> value = parseAmount(amount.text, &tooLarge);
        // Too large is tested before the parse result, so an overflowing price gets its own
        // message. For stock and limit, an overflow gives the invalid-amount message only when
        // value is also empty.
        if (amount.price && tooLarge)
            return FormProblem{amount.field, bounds::amountTooLargeText(what)};
        if (!value)
            return FormProblem{amount.field, amountMessage(what)};
        if (!amount.price)
            continue;
        if (value->isNegative())
            return FormProblem{amount.field, QStringLiteral("%1 sıfırdan küçük olamaz.").arg(what)};
        // An empty message means the price is within the till's limits.
        const QString limit = bounds::amountLimitMessage(*value, what);
        if (!limit.isEmpty())
            return FormProblem{amount.field, limit};
    }
    return std::nullopt;
}

Product productFromForm(const ProductForm& form, Product base, int groupNumber)
{
    // Fields the form does not hold, such as UrunNo, are kept from base. This is why update mode
    // passes the stored row.
    base.SeriNumarasi = form.seriNumarasi;
    base.UrunAdi = form.urunAdi;
    base.UrunAciklamasi = form.UrunAciklamasi;
    base.KategoriNo = groupNumber;
    base.GrupAdi = form.group;
    bool ok = false;
    // toInt also fails on text such as "12a", which then stores 0 as well.
    const int manufacturer = form.ureticiNo.toInt(&ok);
    base.UreticiNo = ok ? manufacturer : 0;
    const std::optional<QDate> expiry = parseDateText(form.sonKullanmaTarihi);
    // A date is stored at midnight; an empty or unparseable text gives an invalid QDateTime.
    base.SonKullanmaTarihi = expiry ? QDateTime(*expiry, QTime(0, 0)) : QDateTime();
    base.StoktakiBirimMiktari = amountOr(form.stoktakiBirimMiktari, Currency());
    base.BirimAlisFiyati = amountOr(form.birimAlisFiyati, Currency());
    base.BirimSatisFiyati = amountOr(form.birimSatisFiyati, Currency());
    // The fallback is the already parsed sale price, not its text. So a sale price of "12,5" with
    // an empty second price stores 12.5 for both.
    base.BirimSatisFiyati2 = amountOr(form.secondPrice, base.BirimSatisFiyati);
    base.LIMIT = amountOr(form.limit, Currency());
    base.marka = form.marka;
    base.model = form.model;
    base.beden = form.beden;
    base.renk = form.renk;
    return base;
}

ProductForm formFromProduct(const Product& p)
{
    ProductForm form;
    form.seriNumarasi = p.SeriNumarasi;
    form.urunAdi = p.UrunAdi;
    form.group = p.GrupAdi;
    // A product with an empty group name loads with no group chosen, so saving it unchanged stops
    // at the Group check.
    form.groupChosen = !p.GrupAdi.isEmpty();
    form.stoktakiBirimMiktari = amountText(p.StoktakiBirimMiktari, p.storedEmpty.StoktakiBirimMiktari);
    form.birimAlisFiyati = amountText(p.BirimAlisFiyati, p.storedEmpty.BirimAlisFiyati);
    form.birimSatisFiyati = amountText(p.BirimSatisFiyati, p.storedEmpty.BirimSatisFiyati);
    form.secondPrice = amountText(p.BirimSatisFiyati2, p.storedEmpty.BirimSatisFiyati2);
    form.limit = amountText(p.LIMIT, p.storedEmpty.LIMIT);
    form.marka = p.marka;
    form.model = p.model;
    form.beden = p.beden;
    form.renk = p.renk;
    // The number is carried back in urunNo so that an update can find the row again.
    form.urunNo = QString::number(p.UrunNo);
    form.KategoriNo = QString::number(p.KategoriNo);
    form.UrunAciklamasi = p.UrunAciklamasi;
    form.ureticiNo = QString::number(p.UreticiNo);
    // An invalid stored date gives an empty box, which the check lets through.
    form.sonKullanmaTarihi = p.SonKullanmaTarihi.isValid() ? dateText(p.SonKullanmaTarihi.date()) : QString();
    return form;
}

SaveOutcome saveProduct(const QSqlDatabase& db, const ProductForm& form, bool updateMode, const QDate& today)
{
    SaveOutcome outcome;
    // The checks run before any database access, so a refused form opens no transaction.
    if (const std::optional<FormProblem> problem = checkProductForm(form, today)) {
        outcome.field = problem->field;
        outcome.message = problem->message;
        return outcome;
    }

    QString error;
    const bool done = Database::transaction(
        db,
        [&](QString* failure) {
            ProductStore products(db);
            Product base;
            // In update mode the row must still exist: an unparseable urunNo or a missing row ends
            // the transaction with false.
            if (updateMode) {
                bool ok = false;
                const qint64 urunNo = form.urunNo.toLongLong(&ok);
                std::optional<Product> stored = ok ? products.byId(urunNo, failure) : std::nullopt;
                if (!stored) {
                    // byId may leave a read error in failure; only when failure is empty is the
                    // row taken to be deleted.
                    if (failure->isEmpty())
                        *failure = QStringLiteral("Bu ürün artık kayıtlı değil, başka bir yerden silinmiş. Hiçbir şey "
                                                  "kaydedilmedi.");
                    return false;
                }
                base = *stored;
            }

            // Passing base.UrunNo lets the product being updated keep its own barcode without
            // being refused.
            if (products.barcodeTaken(form.seriNumarasi, base.UrunNo, failure)) {
                // The owner's name is only for the message. This read takes no failure pointer, so
                // a failed lookup just leaves the name out.
                const std::optional<Product> owner = products.byBarcode(form.seriNumarasi);
                *failure = QStringLiteral("Bu barkod başka bir ürüne ait: %1\r\nLütfen başka bir barkod giriniz.")
                               .arg(owner ? quotedPiece(owner->UrunAdi) : QString());
                // Set inside the lambda so that the outcome points the window at the barcode box.
                outcome.field = ProductField::Barcode;
                return false;
            }
            // A false from barcodeTaken can still come with a read error, which failure then
            // holds.
            if (!failure->isEmpty())
                return false;

            // The chosen name decides the group; the number set earlier serves only when that group is gone.
            const std::optional<int> byName = CatalogueStore(db).groupNumberByName(form.group, failure);
            if (!failure->isEmpty())
                return false;
            bool numbered = false;
            const int earlier = form.KategoriNo.toInt(&numbered);
            // The name's number wins. With no group of that name, a KategoriNo of "7" keeps group
            // 7, and with neither a name nor a number, group 1 is used.
            const int groupNumber = byName ? *byName : (numbered ? earlier : 1);

            Product product = productFromForm(form, base, groupNumber);
            if (!(updateMode ? products.update(product, failure) : products.insert(product, failure)))
                return false;
            outcome.urunNo = product.UrunNo;
            return true;
        },
        &error);

    // saved follows the result of Database::transaction, not the lambda's return value alone.
    outcome.saved = done;
    if (done) {
        outcome.field = ProductField::None;
        outcome.message =
            updateMode ? QStringLiteral("Stok Başarıyla Güncellendi.") : QStringLiteral("Yeni Stok Kaydedildi.");
    } else {
        // error holds what the transaction reported through failure, and field may already point
        // at the barcode box.
        outcome.message = error;
    }
    return outcome;
}

} // namespace karven
