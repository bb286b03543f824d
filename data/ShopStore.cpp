/*
 * Reads and writes row UreticiNo = 1 of Ureticiler, the shop's own data, including the five
 * cashier flag columns Alan1..Alan5. A read that returns no row fails with NoShopRow. Writes pass
 * through requireRowChanged, which turns an UPDATE that touched no row into the same error. The
 * cashier methods first pass validCashier, so flagColumn only ever builds Alan1..Alan5. Each
 * failure leaves a Turkish message in *error.
 */
#include "data/ShopStore.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

namespace {

// One text is shared by every read and write that finds no shop row.
const QString NoShopRow = QStringLiteral("Veritabanında mağaza bilgileri satırı (Ureticiler 1) bulunamadı.");

bool validCashier(int n, QString* error)
{
    // Only 1..CashierCount pass. For example, 0 or 6 set the error and give false.
    if (n >= 1 && n <= ShopStore::CashierCount)
        return true;
    sql::setError(error, QStringLiteral("Geçersiz kasiyer numarası: %1").arg(n));
    return false;
}

// Column names come from the cashier number only, never from input text.
QString flagColumn(int n)
{
    return QStringLiteral("Alan%1").arg(n);
}

// An UPDATE on a missing row is not an SQL error, so the changed-row count has to be checked.
bool requireRowChanged(const QSqlQuery& q, QString* error)
{
    if (q.numRowsAffected() == 1)
        return true;
    sql::setError(error, NoShopRow);
    return false;
}

} // namespace

std::optional<ShopInfo> ShopStore::shop(QString* error) const
{
    QSqlQuery q(m_db);
    if (!sql::exec(q,
                   QStringLiteral("SELECT UreticiAdi, KisiAdi, KisiUnvani, Adres, Sehir, PostaKodu, Ulke, "
                                  "TelefonNumarasi, FaksNumarasi, InternetAdresi, EpostaAdresi, Notlar "
                                  "FROM Ureticiler WHERE UreticiNo = 1"),
                   {}, error)) {
        return std::nullopt;
    }
    if (!q.next()) {
        sql::setError(error, NoShopRow);
        return std::nullopt;
    }
    ShopInfo s;
    // Each index follows the column order of the SELECT above.
    s.UreticiAdi = q.value(0).toString();
    s.KisiAdi = q.value(1).toString();
    s.KisiUnvani = q.value(2).toString();
    s.Adres = q.value(3).toString();
    s.Sehir = q.value(4).toString();
    s.PostaKodu = q.value(5).toString();
    s.Ulke = q.value(6).toString();
    s.TelefonNumarasi = q.value(7).toString();
    s.FaksNumarasi = q.value(8).toString();
    s.InternetAdresi = q.value(9).toString();
    s.EpostaAdresi = q.value(10).toString();
    s.Notlar = q.value(11).toString();
    return s;
}

bool ShopStore::saveShop(const ShopInfo& s, QString* error)
{
    // The && chain stops at the first field that is too long, so *error names only that field.
    // Every field except Notlar is checked.
    const bool fits = sql::checkLength(s.UreticiAdi, 50, QStringLiteral("Mağaza adı"), error)
        && sql::checkLength(s.KisiAdi, 50, QStringLiteral("Kişi adı"), error)
        && sql::checkLength(s.KisiUnvani, 50, QStringLiteral("Kişi unvanı"), error)
        && sql::checkLength(s.Adres, 255, QStringLiteral("Adres"), error)
        && sql::checkLength(s.Sehir, 50, QStringLiteral("Şehir"), error)
        && sql::checkLength(s.PostaKodu, 20, QStringLiteral("Posta kodu"), error)
        && sql::checkLength(s.Ulke, 50, QStringLiteral("Ülke"), error)
        && sql::checkLength(s.TelefonNumarasi, 30, QStringLiteral("Telefon no"), error)
        && sql::checkLength(s.FaksNumarasi, 30, QStringLiteral("Faks no"), error)
        && sql::checkLength(s.InternetAdresi, 50, QStringLiteral("Web site"), error)
        && sql::checkLength(s.EpostaAdresi, 50, QStringLiteral("E-posta"), error);
    if (!fits)
        return false;
    QSqlQuery q(m_db);
    // requireRowChanged runs only after exec succeeds.
    return sql::exec(q,
                     QStringLiteral("UPDATE Ureticiler SET UreticiAdi = ?, KisiAdi = ?, KisiUnvani = ?, Adres = ?, "
                                    "Sehir = ?, PostaKodu = ?, Ulke = ?, TelefonNumarasi = ?, FaksNumarasi = ?, "
                                    "InternetAdresi = ?, EpostaAdresi = ?, Notlar = ? WHERE UreticiNo = 1"),
                     {s.UreticiAdi, s.KisiAdi, s.KisiUnvani, s.Adres, s.Sehir, s.PostaKodu, s.Ulke, s.TelefonNumarasi,
                      s.FaksNumarasi, s.InternetAdresi, s.EpostaAdresi, s.Notlar},
                     error)
        && requireRowChanged(q, error);
}

bool ShopStore::cashierSignedIn(int n, QString* error) const
{
    // An invalid n gives false, the same as a cashier who is signed out. Only *error tells the two
    // apart.
    if (!validCashier(n, error))
        return false;
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("SELECT %1 FROM Ureticiler WHERE UreticiNo = 1").arg(flagColumn(n)), {}, error))
        return false;
    if (!q.next()) {
        sql::setError(error, NoShopRow);
        return false;
    }
    // Only a stored 1 counts as signed in. NULL or any other number reads as false.
    return q.value(0).toInt() == 1;
}

bool ShopStore::setCashierSignedIn(int n, bool signedIn, QString* error)
{
    if (!validCashier(n, error))
        return false;
    QSqlQuery q(m_db);
    return sql::exec(q, QStringLiteral("UPDATE Ureticiler SET %1 = ? WHERE UreticiNo = 1").arg(flagColumn(n)),
                     {signedIn ? 1 : 0}, error)
        && requireRowChanged(q, error);
}

bool ShopStore::clearCashierFlags(QString* error)
{
    QSqlQuery q(m_db);
    // All five flags are reset in one statement, so a failure changes none of them.
    return sql::exec(q,
                     QStringLiteral("UPDATE Ureticiler SET Alan1 = 0, Alan2 = 0, Alan3 = 0, Alan4 = 0, Alan5 = 0 "
                                    "WHERE UreticiNo = 1"),
                     {}, error)
        && requireRowChanged(q, error);
}

} // namespace karven
