#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// The shop's own data: row 1 of Ureticiler, printed on receipts and report titles.
struct ShopInfo
{
    QString UreticiAdi; // shop name
    QString KisiAdi;
    QString KisiUnvani;
    QString Adres;
    QString Sehir;
    QString PostaKodu;
    QString Ulke;
    QString TelefonNumarasi;
    QString FaksNumarasi;
    QString InternetAdresi;
    QString EpostaAdresi;
    QString Notlar;
};

// The shop row and the cashier signed-in flags Alan1..Alan5 kept in it.
class ShopStore
{
public:
    static constexpr int CashierCount = 5;

    explicit ShopStore(const QSqlDatabase& db) : m_db(db) {}

    std::optional<ShopInfo> shop(QString* error = nullptr) const;
    // Writes every field of the shop row; text longer than its column is refused with a Turkish message.
    bool saveShop(const ShopInfo& shop, QString* error = nullptr);

    // Cashier n (1..5) is signed in. False for any other n and when the row cannot be read.
    bool cashierSignedIn(int n, QString* error = nullptr) const;
    bool setCashierSignedIn(int n, bool signedIn, QString* error = nullptr);
    // All five flags back to 0 (at start: a crashed run must not lock a cashier out).
    bool clearCashierFlags(QString* error = nullptr);

private:
    QSqlDatabase m_db;
};

} // namespace karven
