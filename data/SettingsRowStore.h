#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace karven {

// Row 1 of PLUBASLIKTUSLARI: the quick-sale page titles and colours and the about window's links.
struct QuickSalePageSettings
{
    static constexpr int PageCount = 14;
    QStringList titles;      // PLU1..PLU14, always 14 entries
    QString PLURENK;         // colour text of the page selector
    QString PULUHIZLITUSLAR; // colour text of the default quick-sale button colour
    QString ANYDESK_KONUM;
    QString WHATSAPP_ILETISIM;
    QString GOOGLE_DEGERLENDIR;
};

// Row 1 of ANASAYFABUTONLAR: colour text of home tile k in BUTON[k].
struct HomeTileColours
{
    static constexpr int TileCount = 16;
    std::array<QString, TileCount> BUTON;
};

// The one-row settings tables. Colour texts are stored as given; callers write them with the colour codec.
class SettingsRowStore
{
public:
    explicit SettingsRowStore(const QSqlDatabase& db) : m_db(db) {}

    std::optional<QuickSalePageSettings> pageSettings(QString* error = nullptr) const;
    // titles must hold the 14 page titles in order.
    bool savePageTitles(const QStringList& titles, QString* error = nullptr);
    bool savePageSelectorColour(const QString& colourText, QString* error = nullptr);
    bool saveDefaultButtonColour(const QString& colourText, QString* error = nullptr);

    std::optional<HomeTileColours> homeTileColours(QString* error = nullptr) const;
    // tile 0..15.
    bool saveHomeTileColour(int tile, const QString& colourText, QString* error = nullptr);

private:
    bool updateRow(const QString& table, const QStringList& columns, const QVariantList& values, QString* error);

    QSqlDatabase m_db;
};

} // namespace karven
