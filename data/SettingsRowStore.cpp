/*
 * Reads and writes row no = 1 of the settings tables PLUBASLIKTUSLARI and ANASAYFABUTONLAR, with
 * column lists generated from a prefix and numbers. The reads select columns in a fixed order and
 * take the values by position. Every write goes through updateRow, which length-checks each value,
 * builds "column = ?" assignments and requires exactly one changed row. A missing row gives
 * missingRow's Turkish text on both reads and writes.
 */
#include "data/SettingsRowStore.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

namespace {

QString missingRow(const QString& table)
{
    // The message names the table whose row 1 is absent.
    return QStringLiteral("Veritabanında %1 tablosunun ayar satırı (no = 1) bulunamadı.").arg(table);
}

// Column names below are built from numbers only, never from input text.
QStringList numberedColumns(const QString& prefix, int first, int count)
{
    // For example, ("PLU", 1, 14) gives PLU1..PLU14 and ("BUTON", 0, 16) gives BUTON0..BUTON15.
    QStringList columns;
    for (int i = 0; i < count; ++i)
        columns << prefix + QString::number(first + i);
    return columns;
}

} // namespace

// columns and values pair up by position. table and the column names go into the SQL text itself,
// not into bound values, so callers pass only fixed names.
bool SettingsRowStore::updateRow(const QString& table, const QStringList& columns, const QVariantList& values,
                                 QString* error)
{
    for (const QVariant& value : values) {
        // Every value is limited to 255 characters as text, under one generic label.
        if (!sql::checkLength(value.toString(), 255, QStringLiteral("Ayar metni"), error))
            return false;
    }
    QStringList assignments;
    for (const QString& column : columns)
        assignments << column + QStringLiteral(" = ?");
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("UPDATE %1 SET %2 WHERE no = 1").arg(table, assignments.join(u", ")), values,
                   error)) {
        return false;
    }
    // An UPDATE that matches no row still succeeds, so a changed-row count other than 1 is what
    // reveals that row 1 is absent.
    if (q.numRowsAffected() != 1) {
        sql::setError(error, missingRow(table));
        return false;
    }
    return true;
}

std::optional<QuickSalePageSettings> SettingsRowStore::pageSettings(QString* error) const
{
    // The title columns come first in the SELECT, so titles take indexes 0..13.
    const QStringList titleColumns = numberedColumns(QStringLiteral("PLU"), 1, QuickSalePageSettings::PageCount);
    QSqlQuery q(m_db);
    if (!sql::exec(q,
                   QStringLiteral("SELECT %1, PLURENK, PULUHIZLITUSLAR, ANYDESK_KONUM, WHATSAPP_ILETISIM, "
                                  "GOOGLE_DEGERLENDIR FROM PLUBASLIKTUSLARI WHERE no = 1")
                       .arg(titleColumns.join(u", ")),
                   {}, error)) {
        return std::nullopt;
    }
    if (!q.next()) {
        sql::setError(error, missingRow(QStringLiteral("PLUBASLIKTUSLARI")));
        return std::nullopt;
    }
    QuickSalePageSettings s;
    int i = 0;
    // i ends at 14. PLURENK is read from index 14 and the last field, GOOGLE_DEGERLENDIR, from
    // index 18.
    for (; i < QuickSalePageSettings::PageCount; ++i)
        s.titles << q.value(i).toString();
    s.PLURENK = q.value(i++).toString();
    s.PULUHIZLITUSLAR = q.value(i++).toString();
    s.ANYDESK_KONUM = q.value(i++).toString();
    s.WHATSAPP_ILETISIM = q.value(i++).toString();
    s.GOOGLE_DEGERLENDIR = q.value(i++).toString();
    return s;
}

bool SettingsRowStore::savePageTitles(const QStringList& titles, QString* error)
{
    // Anything other than exactly 14 titles is refused before any check or write.
    if (titles.size() != QuickSalePageSettings::PageCount) {
        sql::setError(error, QStringLiteral("Sayfa başlıkları eksik."));
        return false;
    }
    QVariantList values;
    for (qsizetype k = 0; k < titles.size(); ++k) {
        // Named by its page, so the user knows which of the fourteen boxes to shorten.
        if (!sql::checkLength(titles.at(k), 255, QStringLiteral("%1. PLU başlığı").arg(k + 1), error))
            return false;
        // values follow the same order as the PLU1..PLU14 columns built below.
        values << titles.at(k);
    }
    return updateRow(QStringLiteral("PLUBASLIKTUSLARI"),
                     numberedColumns(QStringLiteral("PLU"), 1, QuickSalePageSettings::PageCount), values, error);
}

bool SettingsRowStore::savePageSelectorColour(const QString& colourText, QString* error)
{
    // The colour text is stored as given, subject only to updateRow's 255-character check.
    return updateRow(QStringLiteral("PLUBASLIKTUSLARI"), {QStringLiteral("PLURENK")}, {colourText}, error);
}

bool SettingsRowStore::saveDefaultButtonColour(const QString& colourText, QString* error)
{
    return updateRow(QStringLiteral("PLUBASLIKTUSLARI"), {QStringLiteral("PULUHIZLITUSLAR")}, {colourText}, error);
}

std::optional<HomeTileColours> SettingsRowStore::homeTileColours(QString* error) const
{
    QSqlQuery q(m_db);
    if (!sql::exec(q,
                   QStringLiteral("SELECT %1 FROM ANASAYFABUTONLAR WHERE no = 1")
                       .arg(numberedColumns(QStringLiteral("BUTON"), 0, HomeTileColours::TileCount).join(u", ")),
                   {}, error)) {
        return std::nullopt;
    }
    if (!q.next()) {
        sql::setError(error, missingRow(QStringLiteral("ANASAYFABUTONLAR")));
        return std::nullopt;
    }
    HomeTileColours colours;
    for (int k = 0; k < HomeTileColours::TileCount; ++k)
        colours.BUTON[size_t(k)] = q.value(k).toString();
    return colours;
}

bool SettingsRowStore::saveHomeTileColour(int tile, const QString& colourText, QString* error)
{
    // The range check comes before the column name is built, which keeps it within
    // BUTON0..BUTON15.
    if (tile < 0 || tile >= HomeTileColours::TileCount) {
        sql::setError(error, QStringLiteral("Geçersiz ana sayfa butonu: %1").arg(tile));
        return false;
    }
    return updateRow(QStringLiteral("ANASAYFABUTONLAR"), {QStringLiteral("BUTON%1").arg(tile)}, {colourText}, error);
}

} // namespace karven
