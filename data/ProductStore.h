#pragma once

#include "data/Sql.h"
#include "platform/Currency.h"
#include "platform/ListRelease.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <optional>

class QSqlQueryModel;

namespace karven {

// Where a list of product names stands: the last product it looked at, by the terms of the name order (none
// before the first read).
struct NameListPosition
{
    bool started = false;
    QVariant sortKey; // UrunAdiSira, null for a product without a name
    QString name;
    qint64 urunNo = 0;
};

// One product of a name list: what tells it apart from others of the same name, and its number to sell it by.
struct NameListEntry
{
    qint64 urunNo = 0;
    QString name;
    Currency price; // BirimSatisFiyati
    QString barcode;
    bool nameShared = false; // another product has exactly this name
};

// What one read of product names gave, and where the next one starts.
struct NameListStep
{
    QList<NameListEntry> entries;
    NameListPosition position;
    bool end = false; // no product lies after position
};

// One row of Urunler. Money and stock are exact four-place values; an empty column reads as 0.
struct Product
{
    qint64 UrunNo = 0;
    int UstKategori = 0;
    QString UrunAdi;
    QString UrunAciklamasi;
    int KategoriNo = 0;
    int UreticiNo = 0;
    QString SeriNumarasi;
    QDateTime SonKullanmaTarihi; // invalid = none
    Currency StoktakiBirimMiktari;
    Currency BirimAlisFiyati;
    Currency BirimSatisFiyati;
    Currency BarkodFiyat2;
    QString GrupAdi;
    QString URUN_RESIM;
    QString HIZLIBUTON_NO; // "2".."449", empty = on no button
    QString BUTON_RENK;
    Currency BirimSatisFiyati2;
    Currency LIMIT;
    QString marka;
    QString model;
    QString renk;
    QString beden;

    // The amounts stored empty (NULL) when the row was read; they read as 0 above. Forms and the export show
    // them empty; writes take the values above.
    struct EmptyAmounts
    {
        bool StoktakiBirimMiktari = false;
        bool BirimAlisFiyati = false;
        bool BirimSatisFiyati = false;
        bool BirimSatisFiyati2 = false;
        bool LIMIT = false;
    };
    EmptyAmounts storedEmpty;
};

// A product's two sale prices, as the bulk price change reads and writes them.
struct ProductPrices
{
    qint64 UrunNo = 0;
    QString UrunAdi;
    Currency BirimSatisFiyati;
    Currency BirimSatisFiyati2;
};

// What the product browser lists: every product, the products whose name starts with a text, or those whose
// group, size, colour, brand and model match the filter's patterns; on top of each, perhaps only the products
// with one exact barcode or one group name. In Turkish name order, or by group and then name for the report.
struct ProductListing
{
    enum class Base { All, NameStartsWith, Attributes };
    enum class Narrowing { None, Barcode, Group };
    enum class Order { ByName, ByGroupThenName };

    // LIKE patterns as typed ("%" and "_" act as wildcards; no wildcard is added): a product matches when its
    // column matches every pattern given; an empty one sets no condition, and a product whose column is empty
    // never matches one that is set.
    struct Attributes
    {
        QString group; // GrupAdi
        QString size;  // beden
        QString colour;
        QString brand;
        QString model;
        bool isEmpty() const;
    };

    Base base = Base::All;
    QString nameStart;
    Attributes attributes;
    Narrowing narrowing = Narrowing::None;
    QString narrowedTo; // the barcode or the group name, compared exactly
    Order order = Order::ByName;
};

// Products. Reads return nothing when no row matches; a read that fails also sets *error. Where two products
// match, the older one (lower UrunNo) is taken.
class ProductStore
{
public:
    explicit ProductStore(const QSqlDatabase& db) : m_db(db) {}

    // Exact barcode, as scanned.
    std::optional<Product> byBarcode(const QString& barcode, QString* error = nullptr) const;
    std::optional<Product> byId(qint64 urunNo, QString* error = nullptr) const;
    // A product a window loaded earlier: like byId, but one that is gone since is a failure too ("Bu ürün artık
    // kayıtlı değil.").
    std::optional<Product> existing(qint64 urunNo, QString* error = nullptr) const;
    // The product on quick-sale button buttonNo.
    std::optional<Product> byButton(int buttonNo, QString* error = nullptr) const;
    // Name equal to name, Turkish letter case ignored.
    std::optional<Product> byName(const QString& name, QString* error = nullptr) const;

    // Every product that carries a quick-sale button, by button number.
    QList<Product> withButtons(QString* error = nullptr) const;
    // The same products with only what their buttons show (UrunNo, UrunAdi, BirimSatisFiyati, BirimSatisFiyati2,
    // URUN_RESIM, HIZLIBUTON_NO, BUTON_RENK; the other fields empty), read from a small index alone.
    QList<Product> withButtonsShown(QString* error = nullptr) const;
    // The products of one group (its name compared exactly, as the till does), in the order they were entered.
    QList<Product> inGroup(const QString& group, QString* error = nullptr) const;
    // Names containing (or starting with) text, Turkish case-insensitive, in Turkish name order.
    QList<Product> searchByName(const QString& text, sql::NameMatch match = sql::NameMatch::Contains,
                                QString* error = nullptr) const;
    // The products of a listing put into model, whose columns are then those of Product in order, for a list that
    // fetches its rows lazily (fromRecord reads one; the model is untouched when the query fails); and the same rows
    // read at once.
    bool showListing(QSqlQueryModel& model, const ProductListing& listing, QString* error = nullptr) const;
    // keepGoing, when given, is asked after each product read; false stops the read, which then gives no product.
    QList<Product> listing(const ProductListing& listing, QString* error = nullptr,
                           const std::function<bool()>& keepGoing = {}) const;
    // The same products each made into a row by make as it is read, so that a caller keeping a few columns never
    // holds every product whole; nothing when the read fails or keepGoing stopped it. The rows read by then go a
    // slice at a time, with between (else keepGoing) called after each slice.
    template <typename Row>
    std::optional<QList<Row>> listingRows(const ProductListing& listing, const std::function<Row(const Product&)>& make,
                                          QString* error = nullptr, const std::function<bool()>& keepGoing = {},
                                          const std::function<void()>& between = {}) const;
    // How many products the listing holds, counted without reading them.
    std::optional<qint64> listingCount(const ProductListing& listing, QString* error = nullptr) const;
    // A row of a query made here.
    static Product fromRecord(const QSqlRecord& record);

    // A product as a list offers it, its name and description: "Çay (500 g)". showEntries puts every product's
    // entry and UrunNo into model in Turkish name order, fetched as the list scrolls; byEntry gives the (oldest)
    // product whose entry is entry, 0 when none is.
    bool showEntries(QSqlQueryModel& model, QString* error = nullptr) const;
    // The first `limit` entries (in name order) whose name starts with typed, Turkish letter case ignored: what a
    // chooser offers as the user types.
    bool showEntriesStartingWith(QSqlQueryModel& model, const QString& typed, int limit,
                                 QString* error = nullptr) const;
    qint64 byEntry(const QString& entry, QString* error = nullptr) const;

    // All product names in Turkish order, duplicates once.
    QStringList allNames(QString* error = nullptr) const;
    // One bounded read of product names in Turkish name order, one entry per product, from just after `from`: of
    // every product, or of those whose name contains text (Turkish letter case ignored). It gives at most count
    // entries and, for a text, looks at no more than lookAt products, so that a read costs the same whatever the
    // catalogue's size; one that found fewer names without reaching the end goes on from its position.
    NameListStep nameListStep(const QString& text, const NameListPosition& from, int count, int lookAt,
                              QString* error = nullptr) const;

    // True when another product than exceptUrunNo already has this barcode.
    bool barcodeTaken(const QString& barcode, qint64 exceptUrunNo = 0, QString* error = nullptr) const;

    // When the name's order and search columns are written: with the row, or by the caller once for many rows
    // (refreshProductNameColumns before its transaction ends). Each write of the search index inside a
    // savepoint is flushed on its own, so a sheet of rows written one by one would take minutes.
    enum class NameColumns { WithRow, Later };

    // Adds product and sets its UrunNo. Text longer than its column is refused with a Turkish message.
    bool insert(Product& product, QString* error = nullptr, NameColumns names = NameColumns::WithRow);
    // Writes every column of the product with product.UrunNo.
    bool update(const Product& product, QString* error = nullptr);
    bool remove(qint64 urunNo, QString* error = nullptr);
    // Stock changes by a relative update; a product that no longer exists is left alone.
    bool addStock(qint64 urunNo, Currency delta, QString* error = nullptr);

    // What an Excel import changes on a product it knows: the name, both prices and, when the sheet gives
    // one, the stock (replaced by the counted quantity). Group, second price and the rest stay.
    // The name's columns are left to the caller (NameColumns::Later).
    bool updateImported(qint64 urunNo, const QString& name, Currency purchase, Currency sale,
                        const std::optional<Currency>& stock, QString* error = nullptr);

    // For each barcode some product has, that product's number, name and sale prices (the older one where two
    // share a barcode): one look-up for a whole sheet of barcodes.
    QHash<QString, ProductPrices> byBarcodes(const QStringList& barcodes, QString* error = nullptr) const;
    // The products with these numbers, by number (one gone since is missing), with only what their labels show
    // (UrunNo, UrunAdi, SeriNumarasi, BirimAlisFiyati, BirimSatisFiyati, StoktakiBirimMiktari; the other fields
    // empty): a few reads for thousands of them.
    QHash<qint64, Product> labelsByIds(const QList<qint64>& urunNos, QString* error = nullptr) const;

    // The sale prices of every product, or of one group's (KategoriNo), in UrunNo order. keepGoing, when given, is
    // asked after each product read; false stops the read, which then gives no product.
    QList<ProductPrices> salePrices(const std::optional<int>& kategoriNo, QString* error = nullptr,
                                    const std::function<bool()>& keepGoing = {}) const;
    // Sets both sale prices of one product; false when it no longer exists.
    bool setSalePrices(qint64 urunNo, Currency first, Currency second, QString* error = nullptr);

    static bool checkLengths(const Product& product, QString* error);

private:
    // Each product of the listing as read, with its group when the listing orders by group (null GrupAdi apart):
    // read in name order, which an index gives row by row, and put in group order by listingRows. SQLite would
    // sort the whole catalogue in its first step, with no answer to the window meanwhile. take returns false to stop.
    struct GroupKey
    {
        bool null = false;
        QString name;
        bool operator==(const GroupKey&) const = default;
        friend size_t qHash(const GroupKey& key, size_t seed = 0) { return qHashMulti(seed, key.null, key.name); }
    };
    // Sets nameShared of each entry whose exact name another product has too.
    bool markSharedNames(QList<NameListEntry>& entries, QString* error) const;
    bool readListing(const ProductListing& listing,
                     const std::function<bool(const Product&, const GroupKey& group)>& take, QString* error) const;
    // Whether group a comes before group b in the listing's order: no group first, then Turkish order.
    static bool groupBefore(const GroupKey& a, const GroupKey& b);

    std::optional<Product> first(const QString& where, const QVariantList& values, QString* error) const;
    QList<Product> list(const QString& where, const QVariantList& values, const QString& order, QString* error) const;

    QSqlDatabase m_db;
};

template <typename Row>
std::optional<QList<Row>>
ProductStore::listingRows(const ProductListing& listing, const std::function<Row(const Product&)>& make, QString* error,
                          const std::function<bool()>& keepGoing, const std::function<void()>& between) const
{
    QList<Row> rows;
    QHash<GroupKey, QList<Row>> groups;
    // A stopped or failed read still holds every row read: a whole catalogue's take seconds to free, so they go a
    // slice at a time, the progress asked between the slices (the window answers and says it stops).
    const auto letGo = [&] {
        const std::function<void()> slice = between ? between : [&] {
            if (keepGoing)
                keepGoing();
        };
        releaseInSlices(rows, slice);
        for (auto group = groups.begin(); group != groups.end(); ++group)
            releaseInSlices(group.value(), slice);
        groups.clear();
    };
    const bool grouped = listing.order == ProductListing::Order::ByGroupThenName;
    const bool read = readListing(
        listing,
        [&](const Product& product, const GroupKey& group) {
            (grouped ? groups[group] : rows).append(make(product));
            return !keepGoing || keepGoing();
        },
        error);
    if (!read) {
        letGo();
        return std::nullopt;
    }
    if (grouped) {
        QList<GroupKey> order = groups.keys();
        std::sort(order.begin(), order.end(), &ProductStore::groupBefore);
        for (const GroupKey& group : std::as_const(order)) {
            rows.append(std::move(groups[group]));
            groups.remove(group);
            if (keepGoing && !keepGoing()) {
                letGo();
                return std::nullopt;
            }
        }
    }
    return rows;
}

} // namespace karven
