/*
 * Fills a newly created shop database with a seeded, repeatable history for benchmarks: product
 * groups, products, customers, sales with their lines, payments, expenses and customer debts.
 * generateShop creates and opens the database, then runs the Generator's stages in a fixed order,
 * each in its own transaction. Later stages read what earlier ones kept in memory: products and
 * button products for sales lines, customers for credit sales and payments, and the running debts
 * for the final update. Row counts come from shopSize at options.scale, and every random choice is
 * drawn from one SplitMix64 stream, so the same seed, scale and last day give the same rows as
 * long as the order of the draws is unchanged.
 */
#include "bench/ShopGenerator.h"

#include "data/CartStore.h"
#include "data/CatalogueListStore.h"
#include "data/Database.h"
#include "data/NameSearch.h"
#include "data/Sql.h"
#include "platform/Currency.h"
#include "platform/Formats.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace karven::bench {

namespace {

// SplitMix64: the same numbers on every compiler and library, unlike the standard distributions.
class Random
{
public:
    // Any seed works, zero included: the state is a counter stepped by an odd constant, so it runs
    // through every 64-bit value before repeating.
    explicit Random(quint64 seed) : m_state(seed) {}

    quint64 next()
    {
        // Each call advances the counter and then scrambles it with two multiply-and-xorshift
        // rounds; only the counter is kept between calls.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1; the bias of the modulo is far below anything the benchmark can see.
    qint64 below(qint64 n) { return n <= 1 ? 0 : qint64(next() % quint64(n)); }
    // Inclusive at both ends: between(1, 5) is 1 + below(5), one of 1 to 5. If high is below low,
    // below gets n <= 0 and returns 0, so the result is low.
    qint64 between(qint64 low, qint64 high) { return low + below(high - low + 1); }
    // True with the given chance in percent.
    bool chance(int percent) { return below(100) < percent; }
    // 0 .. 1, exact in 53 bits.
    double unit() { return double(next() >> 11) / double(1ULL << 53); }
    // Precondition: items is not empty, because an empty vector still gives index 0.
    template <typename T> const T& pick(const std::vector<T>& items)
    {
        return items[size_t(below(qint64(items.size())))];
    }

private:
    quint64 m_state;
};

// WeighedGoodsGroup must stay last. products() gives weighed products the last group and the
// others a group drawn from the rest, and free-price sales lines take their names from every group
// but the last.
const std::vector<QString> Groups = {QStringLiteral("Süt Ürünleri"),   QStringLiteral("İçecekler"),
                                     QStringLiteral("Temizlik"),       QStringLiteral("Kişisel Bakım"),
                                     QStringLiteral("Atıştırmalık"),   QStringLiteral("Bakliyat"),
                                     QStringLiteral("Şarküteri"),      QStringLiteral("Fırın"),
                                     QStringLiteral("Kahvaltılık"),    QStringLiteral("Dondurulmuş"),
                                     QStringLiteral("Çay ve Kahve"),   QStringLiteral("Şekerleme"),
                                     QStringLiteral("Kırtasiye"),      QStringLiteral("Züccaciye"),
                                     QStringLiteral("Bebek Ürünleri"), WeighedGoodsGroup};

const std::vector<QString> Brands = {
    QStringLiteral("Anadolu"), QStringLiteral("Ege"),      QStringLiteral("Karadeniz"), QStringLiteral("Yayla"),
    QStringLiteral("Köy"),     QStringLiteral("Güneş"),    QStringLiteral("Başak"),     QStringLiteral("Çınar"),
    QStringLiteral("Doğa"),    QStringLiteral("Işık"),     QStringLiteral("İpek"),      QStringLiteral("Öz"),
    QStringLiteral("Şifa"),    QStringLiteral("Ünlü"),     QStringLiteral("Gökçe"),     QStringLiteral("Ilgaz"),
    QStringLiteral("Çağlar"),  QStringLiteral("Söğüt"),    QStringLiteral("Uludağ"),    QStringLiteral("Erciyes"),
    QStringLiteral("Toros"),   QStringLiteral("Kardelen"), QStringLiteral("Lale"),      QStringLiteral("Menekşe"),
    QStringLiteral("Sümbül"),  QStringLiteral("Defne"),    QStringLiteral("Yıldız"),    QStringLiteral("Şahin"),
    QStringLiteral("Doğan"),   QStringLiteral("İnci")};

const std::vector<QString> Goods = {QStringLiteral("Süt"),
                                    QStringLiteral("Yoğurt"),
                                    QStringLiteral("Beyaz Peynir"),
                                    QStringLiteral("Kaşar Peyniri"),
                                    QStringLiteral("Tereyağı"),
                                    QStringLiteral("Ayran"),
                                    QStringLiteral("Ekmek"),
                                    QStringLiteral("Simit"),
                                    QStringLiteral("Çay"),
                                    QStringLiteral("Türk Kahvesi"),
                                    QStringLiteral("Şeker"),
                                    QStringLiteral("Un"),
                                    QStringLiteral("Pirinç"),
                                    QStringLiteral("Makarna"),
                                    QStringLiteral("Bulgur"),
                                    QStringLiteral("Kırmızı Mercimek"),
                                    QStringLiteral("Nohut"),
                                    QStringLiteral("Kuru Fasulye"),
                                    QStringLiteral("Siyah Zeytin"),
                                    QStringLiteral("Zeytinyağı"),
                                    QStringLiteral("Ayçiçek Yağı"),
                                    QStringLiteral("Domates Salçası"),
                                    QStringLiteral("Biber Salçası"),
                                    QStringLiteral("Çikolata"),
                                    QStringLiteral("Bisküvi"),
                                    QStringLiteral("Gofret"),
                                    QStringLiteral("Kraker"),
                                    QStringLiteral("Maden Suyu"),
                                    QStringLiteral("Gazoz"),
                                    QStringLiteral("Meyve Suyu"),
                                    QStringLiteral("Şalgam"),
                                    QStringLiteral("Sucuk"),
                                    QStringLiteral("Salam"),
                                    QStringLiteral("Pastırma"),
                                    QStringLiteral("Yumurta"),
                                    QStringLiteral("Bal"),
                                    QStringLiteral("Reçel"),
                                    QStringLiteral("Pekmez"),
                                    QStringLiteral("Tahin"),
                                    QStringLiteral("Helva"),
                                    QStringLiteral("Lokum"),
                                    QStringLiteral("Fındık"),
                                    QStringLiteral("Ceviz"),
                                    QStringLiteral("Leblebi"),
                                    QStringLiteral("Ay Çekirdeği"),
                                    QStringLiteral("Çamaşır Deterjanı"),
                                    QStringLiteral("Bulaşık Deterjanı"),
                                    QStringLiteral("Çamaşır Suyu"),
                                    QStringLiteral("Şampuan"),
                                    QStringLiteral("Diş Macunu"),
                                    QStringLiteral("Sabun"),
                                    QStringLiteral("Kağıt Havlu"),
                                    QStringLiteral("Tuvalet Kağıdı"),
                                    QStringLiteral("Islak Mendil"),
                                    QStringLiteral("Defter"),
                                    QStringLiteral("Kurşun Kalem"),
                                    QStringLiteral("Bardak"),
                                    QStringLiteral("Çöp Torbası"),
                                    QStringLiteral("Bebek Bezi"),
                                    QStringLiteral("Dondurma")};

const std::vector<QString> Variants = {
    QStringLiteral("200 g"),     QStringLiteral("500 g"),   QStringLiteral("1 kg"),      QStringLiteral("1 L"),
    QStringLiteral("2,5 L"),     QStringLiteral("330 ml"),  QStringLiteral("Büyük Boy"), QStringLiteral("Küçük Boy"),
    QStringLiteral("Aile Boyu"), QStringLiteral("Light"),   QStringLiteral("Tam Yağlı"), QStringLiteral("Az Şekerli"),
    QStringLiteral("Sade"),      QStringLiteral("Kakaolu"), QStringLiteral("Fındıklı"),  QStringLiteral("Çilekli"),
    QStringLiteral("Limonlu"),   QStringLiteral("Vişneli"), QStringLiteral("Ekonomik"),  QStringLiteral("Organik"),
    QStringLiteral("Köy Usulü"), QStringLiteral("Taze"),    QStringLiteral("Dilimli"),   QStringLiteral("Kavrulmuş")};

// Two of the six entries are empty, so about a third of the packaged product names get no pack
// size.
const std::vector<QString> Packs = {QString(),
                                    QString(),
                                    QStringLiteral("6'lı"),
                                    QStringLiteral("12'li"),
                                    QStringLiteral("24'lü"),
                                    QStringLiteral("3'lü")};

const std::vector<QString> WeighedGoods = {
    QStringLiteral("Domates"),       QStringLiteral("Salatalık"),    QStringLiteral("Patates"),
    QStringLiteral("Soğan"),         QStringLiteral("Elma"),         QStringLiteral("Portakal"),
    QStringLiteral("Muz"),           QStringLiteral("Üzüm"),         QStringLiteral("Kiraz"),
    QStringLiteral("Çilek"),         QStringLiteral("Ispanak"),      QStringLiteral("Pırasa"),
    QStringLiteral("Dana Kıyma"),    QStringLiteral("Kuzu Pirzola"), QStringLiteral("Tavuk Göğsü"),
    QStringLiteral("Ezine Peyniri"), QStringLiteral("Kaşar"),        QStringLiteral("Gemlik Zeytini"),
    QStringLiteral("Antep Fıstığı"), QStringLiteral("Kayısı Kurusu")};

const std::vector<QString> FirstNames = {
    QStringLiteral("Ayşe"),    QStringLiteral("Fatma"),   QStringLiteral("Emine"),   QStringLiteral("Hatice"),
    QStringLiteral("Zeynep"),  QStringLiteral("Elif"),    QStringLiteral("Şükran"),  QStringLiteral("Gülşen"),
    QStringLiteral("Özlem"),   QStringLiteral("Ümran"),   QStringLiteral("İlknur"),  QStringLiteral("Çiğdem"),
    QStringLiteral("Mehmet"),  QStringLiteral("Mustafa"), QStringLiteral("Ahmet"),   QStringLiteral("Ali"),
    QStringLiteral("Hüseyin"), QStringLiteral("Hasan"),   QStringLiteral("İbrahim"), QStringLiteral("İsmail"),
    QStringLiteral("Osman"),   QStringLiteral("Yusuf"),   QStringLiteral("Ömer"),    QStringLiteral("Şükrü"),
    QStringLiteral("Doğan"),   QStringLiteral("Çağrı"),   QStringLiteral("Ilgın"),   QStringLiteral("Görkem")};

const std::vector<QString> Surnames = {
    QStringLiteral("Yılmaz"), QStringLiteral("Kaya"),    QStringLiteral("Demir"),    QStringLiteral("Şahin"),
    QStringLiteral("Çelik"),  QStringLiteral("Yıldız"),  QStringLiteral("Yıldırım"), QStringLiteral("Öztürk"),
    QStringLiteral("Aydın"),  QStringLiteral("Özdemir"), QStringLiteral("Arslan"),   QStringLiteral("Doğan"),
    QStringLiteral("Kılıç"),  QStringLiteral("Aslan"),   QStringLiteral("Çetin"),    QStringLiteral("Kara"),
    QStringLiteral("Koç"),    QStringLiteral("Kurt"),    QStringLiteral("Özkan"),    QStringLiteral("Şimşek"),
    QStringLiteral("Polat"),  QStringLiteral("Öz"),      QStringLiteral("Güneş"),    QStringLiteral("Işık")};

const std::vector<QString> Cities = {QStringLiteral("İstanbul"), QStringLiteral("İzmir"),     QStringLiteral("Ankara"),
                                     QStringLiteral("Bursa"),    QStringLiteral("Eskişehir"), QStringLiteral("Çorum"),
                                     QStringLiteral("Muğla"),    QStringLiteral("Şanlıurfa"), QStringLiteral("Iğdır")};

const std::vector<QString> ExpenseNames = {
    QStringLiteral("Kira"),     QStringLiteral("Elektrik"),  QStringLiteral("Su"),
    QStringLiteral("Doğalgaz"), QStringLiteral("Personel"),  QStringLiteral("Nakliye"),
    QStringLiteral("Temizlik"), QStringLiteral("Kırtasiye"), QStringLiteral("Vergi")};

// Written as they are into BUTON_RENK for about a quarter of the products that have a button.
const std::vector<QString> ButtonColours = {QStringLiteral("clYellow"), QStringLiteral("clLime"),
                                            QStringLiteral("clAqua"), QStringLiteral("$000080FF"),
                                            QStringLiteral("$00C0C0C0")};

// Rounds full * scale to the nearest integer but never goes below least. For example,
// scaled(100000, 0.0001, 20) is max(20, 10) = 20.
int scaled(int full, double scale, int least)
{
    return std::max(least, int(std::llround(full * scale)));
}

// A whole amount of kuruş between low and high, as a Currency.
Currency kurus(Random& random, qint64 low, qint64 high)
{
    // For example, low 150 and high 150000 give an amount from 1.50 to 1500.00.
    return Currency::fromRaw(random.between(low, high) * (Currency::Scale / 100));
}

// EAN-13 from its first twelve digits.
QString ean13(qint64 twelveDigits)
{
    // Pads to twelve digits with leading zeros, so twelveDigits must lie in 0 .. 10^12 - 1. The
    // check digit weights the digits 1, 3, 1, 3, ... from the left and brings the weighted sum up
    // to a multiple of ten: a sum of 87 gives 3, and a sum of 90 gives 0.
    QString digits = QStringLiteral("%1").arg(twelveDigits, 12, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return digits + QString::number((10 - sum % 10) % 10);
}

// One prepared statement run many times with positional values.
class Inserter
{
public:
    // If prepare fails, m_ok stays false, so every run skips execution and only reports the
    // query's error.
    Inserter(const QSqlDatabase& db, const QString& sql) : m_query(db) { m_ok = m_query.prepare(sql); }

    bool run(const QVariantList& values, QString* error)
    {
        if (m_ok) {
            // Values are bound by position, so the list must follow the placeholders in the
            // statement's order.
            for (int i = 0; i < values.size(); ++i)
                m_query.bindValue(i, values[i]);
            // After one failed exec, m_ok stays false and later runs execute nothing. Every caller
            // here stops at its first false.
            m_ok = m_query.exec();
        }
        // error must not be null, because any failure writes to it.
        if (!m_ok)
            *error = sql::failureText(m_query);
        return m_ok;
    }

private:
    QSqlQuery m_query;
    bool m_ok = false;
};

// What later stages need to know about a product without reading it back from the database. Sales
// lines take the name, price, purchase price and whether the product is weighed from here.
struct GeneratedProduct
{
    QString name;
    QString barcode;
    Currency price;
    Currency purchase;
    bool weighed = false;
};

// debt is the running balance: credit sales add to it, payments subtract from it, and debts()
// writes it to ToplamBorc at the end.
struct GeneratedCustomer
{
    QString name;
    Currency debt;
};

class Generator
{
public:
    // An invalid options.lastDay means today, so the generated dates then depend on the day of the
    // run as well as on the seed.
    Generator(const QSqlDatabase& db, const ShopOptions& options)
        : m_db(db), m_random(options.seed), m_size(shopSize(options.scale)),
          m_lastDay(options.lastDay.isValid() ? options.lastDay : QDate::currentDate())
    {
    }

    bool groups(QString* error);
    bool products(QString* error);
    bool customers(QString* error);
    bool sales(QString* error);
    bool payments(QString* error);
    bool expenses(QString* error);
    bool debts(QString* error);

private:
    QDate dayOf(qint64 index, qint64 count) const
    {
        // The first row falls on the first day and the last on the last day. Rows enough for every day are spread
        // evenly, so that the last day, the day summary's "today", is a day like the others.
        const qint64 days = m_size.days;
        // With 730 days and 300000 sales, row 1000 falls on offset 1000 * 730 / 300000 = 2. With
        // 10 payments, row 9 falls on 9 * 729 / 9 = 729, the last day.
        const qint64 offset =
            count >= days ? index * days / count : index * (days - 1) / std::max<qint64>(count - 1, 1);
        // Offset 0 is days - 1 days before m_lastDay, and offset days - 1 is m_lastDay itself.
        return m_lastDay.addDays(-(days - 1) + offset);
    }
    qint64 pickProduct();

    QSqlDatabase m_db;
    // Shared by every stage in call order. Each extra or reordered draw shifts every row generated
    // after it.
    Random m_random;
    ShopSize m_size;
    QDate m_lastDay;
    std::vector<GeneratedProduct> m_products;   // index UrunNo - 1
    // Filled in products() and drawn from by pickProduct() for about a third of sales lines.
    std::vector<qint64> m_buttonProducts;       // UrunNo of the products on buttons
    std::vector<GeneratedCustomer> m_customers; // index MusteriNo - 1
};

bool Generator::groups(QString* error)
{
    // The VAT is 1 for the weighed goods group and 10 or 20 for the others, and FiyatlaSat is set
    // for about a fifth of the groups.
    Inserter insert(m_db, QStringLiteral("INSERT INTO Kategoriler (KategoriAdi, KategoriKDVorani, FiyatlaSat, Kar) "
                                         "VALUES (?, ?, ?, ?)"));
    for (const QString& name : Groups) {
        const int vat = name == WeighedGoodsGroup ? 1 : (m_random.chance(50) ? 10 : 20);
        if (!insert.run({name, vat, m_random.chance(20) ? 1 : 0, 0}, error))
            return false;
    }
    return true;
}

bool Generator::products(QString* error)
{
    Inserter insert(m_db, QStringLiteral("INSERT INTO Urunler (UstKategori, UrunAdi, UrunAciklamasi, KategoriNo, "
                                         "UreticiNo, SeriNumarasi, SonKullanmaTarihi, StoktakiBirimMiktari, "
                                         "BirimAlisFiyati, BirimSatisFiyati, BarkodFiyat2, GrupAdi, URUN_RESIM, "
                                         "HIZLIBUTON_NO, BUTON_RENK, BirimSatisFiyati2, \"LIMIT\", marka, model, "
                                         "renk, beden) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                         "?, ?, ?)"));
    // Buttons go to distinct products spread over the catalogue, in a shuffled order.
    std::vector<qint64> order(size_t(m_size.products));
    // The list holds UrunNo 1 .. products, in the order the rows are inserted.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qint64(i) + 1;
    // A Fisher–Yates shuffle from the top: each position swaps with a random position at or below
    // it.
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[size_t(m_random.below(qint64(i)))]);
    // Indexed by UrunNo, with slot 0 unused; a value of 0 means the product has no button.
    std::vector<int> buttonOf(size_t(m_size.products) + 1, 0);
    for (int b = 0; b < m_size.buttons; ++b) {
        // The first m_size.buttons shuffled products get button numbers 2, 3, and so on. shopSize
        // keeps buttons at most half the products, so order always has enough entries.
        buttonOf[size_t(order[size_t(b)])] = b + 2;
        m_buttonProducts.push_back(order[size_t(b)]);
    }

    const int groupCount = int(Groups.size());
    // A typed null variant, so an expiry without a date binds as SQL NULL rather than as empty
    // text.
    const QVariant noText(QMetaType::fromType<QString>());
    m_products.reserve(size_t(m_size.products));
    for (qint64 urunNo = 1; urunNo <= m_size.products; ++urunNo) {
        GeneratedProduct p;
        // About 3% of products are weighed; they get the last group and a name from WeighedGoods.
        p.weighed = m_random.chance(3);
        // group counts from 1 over Groups. The row is written with KategoriNo group + 1 beside
        // GrupAdi Groups[group - 1].
        const int group = p.weighed ? groupCount : int(m_random.between(1, groupCount - 1));
        const QString brand = m_random.pick(Brands);
        if (p.weighed) {
            p.name = brand + u' ' + m_random.pick(WeighedGoods);
        } else {
            QStringList parts = {brand, m_random.pick(Goods), m_random.pick(Variants)};
            const QString pack = m_random.pick(Packs);
            if (!pack.isEmpty())
                parts << pack;
            p.name = parts.join(u' ');
        }
        // Barcodes are unique: 7907 and 10^9 share no factor, so the numbers never repeat.
        p.barcode = ean13(869000000000LL + (urunNo * 7907 + 12345) % 1000000000LL);
        // The price is 1.50 to 1500.00. The purchase price is 55% to 90% of it, rounded to kuruş,
        // so 10.00 at 73% gives 7.30.
        p.price = kurus(m_random, 150, 150000);
        p.purchase = p.price.scaledBy(m_random.between(55, 90), 100).roundedToKurus();
        // About a fifth of products have a second price 5% lower; the rest repeat the price.
        const Currency price2 = m_random.chance(20) ? p.price.scaledBy(95, 100).roundedToKurus() : p.price;
        // Counted stock of packaged goods can be slightly negative, down to -5 units.
        const Currency stock = p.weighed ? Currency::fromRaw(m_random.between(0, 100000) * 10)
                                         : Currency::fromUnits(m_random.between(-5, 400));
        const Currency limit = m_random.chance(10) ? Currency::fromUnits(m_random.between(5, 30)) : Currency();
        const int button = buttonOf[size_t(urunNo)];
        // Three in ten products get an expiry from 30 days before the last day to 700 days after
        // it, at midnight; the rest get NULL.
        const QVariant expiry =
            m_random.chance(30)
                ? QVariant(isoDateTime(QDateTime(m_lastDay.addDays(m_random.between(-30, 700)), QTime(0, 0))))
                : noText;
        // HIZLIBUTON_NO is text, empty when the product has no button, and only products with a
        // button can get a colour.
        if (!insert.run({0,
                         p.name,
                         QString(),
                         group + 1,
                         0,
                         p.barcode,
                         expiry,
                         sql::money(stock),
                         sql::money(p.purchase),
                         sql::money(p.price),
                         sql::money(Currency()),
                         Groups[size_t(group - 1)],
                         QString(),
                         button ? QString::number(button) : QString(),
                         button && m_random.chance(25) ? m_random.pick(ButtonColours) : QString(),
                         sql::money(price2),
                         sql::money(limit),
                         brand,
                         QString(),
                         QString(),
                         QString()},
                        error)) {
            return false;
        }
        // Pushed in UrunNo order, so pickProduct's numbers index m_products directly.
        m_products.push_back(std::move(p));
    }
    // The name columns, as the program writes them with every product.
    return refreshProductNameColumns(m_db, error);
}

bool Generator::customers(QString* error)
{
    // ToplamBorc starts at 0 and gets its real value from debts() once sales and payments are
    // known.
    Inserter insert(m_db, QStringLiteral("INSERT INTO Musteriler (AdiSoyadi, BabaAdi, SirketAdi, FaturaAdresi, "
                                         "TelefonNumarasi, FaksNumarasi, ToplamBorc) VALUES (?, ?, ?, ?, ?, ?, 0)"));
    for (int i = 0; i < m_size.customers; ++i) {
        GeneratedCustomer c;
        c.name = m_random.pick(FirstNames) + u' ' + m_random.pick(Surnames);
        const QString company =
            m_random.chance(15) ? m_random.pick(Surnames) + QStringLiteral(" Ticaret Ltd. Şti.") : QString();
        const QString address = QStringLiteral("%1 Mah. No: %2 %3")
                                    .arg(m_random.pick(Surnames))
                                    .arg(m_random.between(1, 120))
                                    .arg(m_random.pick(Cities));
        const QString phone = QStringLiteral("05%1 %2 %3 %4")
                                  .arg(m_random.between(30, 59))
                                  .arg(m_random.between(100, 999))
                                  .arg(m_random.between(10, 99))
                                  .arg(m_random.between(10, 99));
        // The father's name is drawn after the address and phone. Moving any of these draws
        // changes every later customer.
        if (!insert.run({c.name, m_random.pick(FirstNames), company, address, phone, QString()}, error))
            return false;
        m_customers.push_back(c);
    }
    return true;
}

qint64 Generator::pickProduct()
{
    // A third of the lines come from the buttons; the rest lean towards the older, better known products.
    if (!m_buttonProducts.empty() && m_random.chance(33))
        return m_random.pick(m_buttonProducts);
    // u * u leans towards low numbers: u is below 0.5 half of the time, so half of these lines go
    // to the first quarter of UrunNo. The min keeps the result at most m_size.products.
    const double u = m_random.unit();
    return std::min<qint64>(m_size.products, 1 + qint64(u * u * m_size.products));
}

bool Generator::sales(QString* error)
{
    Inserter header(m_db, QStringLiteral("INSERT INTO Satislar (SatisNo, MusteriNo, SatisTarihi, ToplamTutar, "
                                         "MusteriAdi, Kazanc, SatisSaati, KullaniciAdi, KullaniciTipi, SatisTipi) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Inserter line(m_db, QStringLiteral("INSERT INTO SatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, "
                                       "UrunSatisTutari, BirimAlisFiyati, BirimSatisFiyati, SatisTarihi, MusteriNo, "
                                       "MusteriAdi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    static const std::array<QString, 6> userTypes = {QStringLiteral("Yönetici"),  QStringLiteral("Kasiyer 1"),
                                                     QStringLiteral("Kasiyer 2"), QStringLiteral("Kasiyer 3"),
                                                     QStringLiteral("Kasiyer 4"), QStringLiteral("Kasiyer 5")};
    static const std::array<QString, 6> userNames = {QStringLiteral("yonetici"), QStringLiteral("Gülay"),
                                                     QStringLiteral("Serkan"),   QStringLiteral("Şeyma"),
                                                     QStringLiteral("İlhan"),    QStringLiteral("Öykü")};
    // A typed null, so purchase prices from the early history bind as SQL NULL.
    const QVariant noPrice(QMetaType::fromType<qlonglong>());
    const qint64 maxLines = 25;
    // The first tenth of the history predates recorded purchase prices: profit falls back to the product's.
    const qint64 firstWithPurchase = m_size.sales / 10;

    qint64 linesLeft = m_size.lines;
    const int secondsPerDay = 13 * 3600; // 09:00 to 22:00
    // An upper bound on sales per day, for example 300000 / 730 + 1 = 411. Spacing each sale 46800
    // / 411 seconds after the one before keeps a whole day inside opening hours.
    const qint64 perDay = std::max<qint64>(1, m_size.sales / m_size.days + 1);
    QDate previousDay;
    qint64 ofDay = 0;
    for (qint64 s = 0; s < m_size.sales; ++s) {
        const qint64 satisNo = s + 1;
        const QDate day = dayOf(s, m_size.sales);
        // The position within its day gives the time of day.
        if (day != previousDay) {
            previousDay = day;
            ofDay = 0;
        }
        // The min holds an overfull day at 21:59:59 instead of running past closing time.
        const int second = int(std::min<qint64>(secondsPerDay - 1, ofDay++ * secondsPerDay / perDay));
        const QString time = QTime(9, 0).addSecs(second).toString(QStringLiteral("HH:mm:ss"));
        const QString isoDay = isoDate(day);

        const qint64 salesLeft = m_size.sales - s;
        // linesLeft / salesLeft rounded half up: 1000000 lines over 300000 sales gives 2300000 /
        // 600000 = 3.
        const qint64 average = std::max<qint64>(1, (2 * linesLeft + salesLeft) / (2 * salesLeft));
        // The fewest lines that still let the remaining sales, at 25 lines each, take everything
        // that is left.
        const qint64 low = std::max<qint64>(1, linesLeft - (salesLeft - 1) * maxLines);
        // The most lines that still leave at least one line for each remaining sale.
        const qint64 high = std::min<qint64>(maxLines, linesLeft - (salesLeft - 1));
        // 1 + below(2 * average - 1) spans 1 .. 2 * average - 1 with mean average, so an average
        // of 3 gives 1 to 5. The clamp makes the lines add up to exactly m_size.lines. It needs
        // low <= high, which holds while linesLeft stays between salesLeft and 25 * salesLeft;
        // shopSize keeps lines at least sales.
        const qint64 count = std::clamp<qint64>(1 + m_random.below(2 * average - 1), low, high);
        linesLeft -= count;

        // One roll decides the payment type. A roll below 5 is credit when there are customers,
        // and below 40 it is otherwise card; the rest are cash.
        const int paymentRoll = int(m_random.below(100));
        const bool credit = paymentRoll < 5 && !m_customers.empty();
        const QString paymentType = credit             ? QStringLiteral("VERESIYE")
                                    : paymentRoll < 40 ? QStringLiteral("KART")
                                                       : QStringLiteral("NAKIT");
        // Sales without credit go to MusteriNo 0 under the generic name Müşteri.
        const qint64 musteriNo = credit ? 1 + m_random.below(qint64(m_customers.size())) : 0;
        const QString customer = credit ? m_customers[size_t(musteriNo - 1)].name : QStringLiteral("Müşteri");
        // Index 0, the manager, gets about a fifth of the sales, and the five cashiers share the
        // rest. Both user arrays are read at the same index.
        const int user = m_random.chance(20) ? 0 : int(m_random.between(1, 5));

        Currency total;
        for (qint64 l = 0; l < count; ++l) {
            // One line in a hundred has a free price: UrunNo 0, a price from 1.00 to 200.00, and
            // the name of a random group other than the weighed goods group.
            const bool freePrice = m_random.chance(1);
            const qint64 urunNo = freePrice ? 0 : pickProduct();
            const GeneratedProduct* p = freePrice ? nullptr : &m_products[size_t(urunNo - 1)];
            const Currency price = p ? p->price : kurus(m_random, 100, 20000);
            // Packaged goods are sold one at a time 85% of the time, and otherwise 2 to 6 at once.
            const Currency quantity = p && p->weighed
                                          ? Currency::fromRaw(m_random.between(10, 300) * 100)
                                          : Currency::fromUnits(m_random.chance(85) ? 1 : m_random.between(2, 6));
            const Currency amount = CartStore::lineAmount(price, quantity);
            total += amount;
            // Lines in the first tenth of sales get NULL. Free-price lines later on get 70% of
            // their price as the purchase price.
            const QVariant purchase = s < firstWithPurchase
                                          ? noPrice
                                          : sql::money(p ? p->purchase : price.scaledBy(70, 100).roundedToKurus());
            if (!line.run({satisNo, urunNo, p ? p->name : Groups[size_t(m_random.below(qint64(Groups.size()) - 1))],
                           sql::money(quantity), sql::money(amount), purchase, sql::money(price), isoDay, musteriNo,
                           customer},
                          error)) {
                return false;
            }
        }
        // About 5% of sales get a discount of 0.50 to 20.00, capped at the total. The discount is
        // stored in Kazanc.
        const Currency discount = m_random.chance(5) ? std::min(total, kurus(m_random, 50, 2000)) : Currency();
        const Currency charged = total - discount;
        // Only credit sales add to a customer's debt, and they add the amount charged after the
        // discount.
        if (credit)
            m_customers[size_t(musteriNo - 1)].debt += charged;
        // The header comes after its lines because the charged total is known only once every line
        // is summed.
        if (!header.run({satisNo, musteriNo, isoDay, sql::money(charged), credit ? customer : QString(),
                         sql::money(discount), time, userNames[size_t(user)], userTypes[size_t(user)], paymentType},
                        error)) {
            return false;
        }
    }
    return true;
}

bool Generator::payments(QString* error)
{
    // With no customers there is no one to pay. This return also keeps below(0) from picking index
    // 0 in an empty list.
    if (m_customers.empty())
        return true;
    Inserter insert(m_db,
                    QStringLiteral("INSERT INTO Odemeler (MusteriNo, OdemeMiktari, OdemeTarihi) VALUES (?, ?, ?)"));
    for (int i = 0; i < m_size.payments; ++i) {
        const qint64 musteriNo = 1 + m_random.below(qint64(m_customers.size()));
        GeneratedCustomer& c = m_customers[size_t(musteriNo - 1)];
        const Currency amount = kurus(m_random, 1000, 50000);
        // The debt is lowered with no floor, so a customer's balance can end below zero.
        c.debt -= amount;
        if (!insert.run({musteriNo, sql::money(amount), isoDate(dayOf(i, m_size.payments))}, error))
            return false;
    }
    return true;
}

bool Generator::expenses(QString* error)
{
    Inserter insert(m_db, QStringLiteral("INSERT INTO MasrafGiderler (Tarih, Miktar, GiderAciklamasi, GiderAdi) "
                                         "VALUES (?, ?, ?, ?)"));
    // Each expense is 20.00 to 20000.00, spread over the days like the other rows.
    for (int i = 0; i < m_size.expenses; ++i) {
        const QString name = m_random.pick(ExpenseNames);
        if (!insert.run({isoDate(dayOf(i, m_size.expenses)), sql::money(kurus(m_random, 2000, 2000000)),
                         name + QStringLiteral(" ödemesi"), name},
                        error)) {
            return false;
        }
    }
    return true;
}

// Runs last, after sales and payments have settled each running balance. It assumes customers got
// MusteriNo 1 .. n in insertion order, as m_customers does.
bool Generator::debts(QString* error)
{
    Inserter update(m_db, QStringLiteral("UPDATE Musteriler SET ToplamBorc = ? WHERE MusteriNo = ?"));
    for (size_t i = 0; i < m_customers.size(); ++i) {
        if (!update.run({sql::money(m_customers[i].debt), qint64(i) + 1}, error))
            return false;
    }
    return true;
}

} // namespace

// At scale 1 this gives 100000 products, 448 buttons, 5000 customers, 300000 sales with 1000000
// lines, 20000 payments and 3000 expenses over 730 days. The floors keep tiny scales workable:
// scale 0 gives 20 products and 10 buttons. lines is kept at least sales so that every sale has
// one line.
ShopSize shopSize(double scale)
{
    ShopSize size;
    size.products = scaled(100000, scale, 20);
    size.buttons = std::min(448, size.products / 2);
    size.customers = scaled(5000, scale, 5);
    size.sales = scaled(300000, scale, 30);
    size.lines = std::max(size.sales, scaled(1000000, scale, 100));
    size.payments = scaled(20000, scale, 10);
    size.expenses = scaled(3000, scale, 10);
    size.days = 730;
    return size;
}

bool generateShop(const QString& path, const ShopOptions& options, QString* error,
                  const std::function<void(const QString&)>& progress)
{
    const auto report = [&](const QString& text) {
        if (progress)
            progress(text);
    };
    // The database is created before it is opened, with the schema that the inserts expect.
    if (!Database::create(path, error))
        return false;
    const QString connection = QStringLiteral("karven-gendata");
    bool ok = true;
    {
        // db lives in this block so that no handle to the connection outlives it when
        // Database::close runs.
        QSqlDatabase db;
        {
            const OpenResult opened = Database::open(path, connection);
            // A failed open returns before any stage runs; the error comes from the open result.
            if (!opened.ok()) {
                sql::setError(error, opened.error);
                return false;
            }
            db = opened.db;
        }
        // A load that breaks off is simply made again, so it need not survive a power cut.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
        // Each table is one transaction: pages stay in memory instead of spilling to the journal again and again.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -1048576"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        Generator generator(db, options);
        // The order matters: products need groups, sales need products and customers, payments
        // need customers, and debts need both sales and payments. The names are passed to progress
        // as each stage starts.
        const std::vector<std::pair<QString, bool (Generator::*)(QString*)>> stages = {
            {QStringLiteral("Ürün grupları"), &Generator::groups},  {QStringLiteral("Ürünler"), &Generator::products},
            {QStringLiteral("Müşteriler"), &Generator::customers},  {QStringLiteral("Satışlar"), &Generator::sales},
            {QStringLiteral("Ödemeler"), &Generator::payments},     {QStringLiteral("Masraflar"), &Generator::expenses},
            {QStringLiteral("Müşteri borçları"), &Generator::debts}};
        for (const auto& [name, stage] : stages) {
            report(name);
            // A named copy: clang before 16 cannot capture a structured binding.
            const auto run = stage;
            // Each stage runs in its own transaction, and the first failure stops the rest with
            // the error that Database::transaction reports.
            if (!Database::transaction(
                    db, [&](QString* failure) { return (generator.*run)(failure); }, error)) {
                ok = false;
                break;
            }
        }
        // No ANALYZE: the shop's own database never has planner statistics, so the benchmark must not either.
        if (ok) {
            QSqlQuery q(db);
            // Moves the write-ahead log into the main file and truncates the log, so a copy of the
            // main file alone carries every row.
            ok = sql::exec(q, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}, error);
        }
    }
    // Reached after every stage, whether the load succeeded or failed; only a failed open returns
    // before it.
    Database::close(connection);
    return ok;
}

} // namespace karven::bench
