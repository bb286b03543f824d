#pragma once

#include "platform/Currency.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace karven {

namespace priceChangeText {
inline const QString title = QStringLiteral("Fiyat Değişiklikleri");
inline const QString allGroups = QStringLiteral("Tüm Kategoriler");
inline const QString changed = QStringLiteral("Fiyatlar Değiştirildi.");
inline const QString undone = QStringLiteral("Değişiklik Geri Alındı.");
} // namespace priceChangeText

// "Kategori : <scope>,   Zam Oranı : %<rate>": the question before a change and before its undo.
QString priceChangeQuestion(const QString& scope, const QString& rateText);

// The rate box's text as a percentage: a Turkish decimal ("10", "-5", "2,5"). Nothing, with the message to
// show, for what is not a number and for -100 or less (prices would become 0 or negative, and could not be
// given back).
std::optional<Currency> parsePriceRate(const QString& text, QString* message);

// price + price × rate / 100, exact to four places, halves to even: 9,99 raised by 15 is 11,4885.
// Nothing when the result is beyond the largest price. rate must be above -100.
std::optional<Currency> raisedPrice(Currency price, Currency rate);

// The undo record of the last change in the settings ("System"): "SystemStartOptions2" the scope (the group's
// name, or "Tüm Kategoriler"), "SystemStartOptions3" the rate as typed. Empty scope: nothing to undo.
struct PriceChangeRecord
{
    QString scope;
    QString rate;

    bool present() const { return !scope.isEmpty(); }
    static PriceChangeRecord read();
    // Writes both values; false with a Turkish error when the settings did not take them.
    bool write(QString* error) const;
};

// The bulk price change: both sale prices of every product, or of one group's, raised or lowered by one rate
// in one transaction, with the prices it replaced kept in the database beside them for the undo.
class BulkPriceChange
{
public:
    // Called after every product with the count done and the count in the selection.
    using Progress = std::function<void(int done, int total)>;

    struct Outcome
    {
        bool done = false;
        QString error;          // Turkish, when not done; nothing was changed then
        int changed = 0;        // products changed, or given their earlier prices back
        QStringList keptByHand; // undo: products whose prices were changed since, left as they are
    };

    explicit BulkPriceChange(const QSqlDatabase& db) : m_db(db) {}

    // kategoriNo empty: every product. scope and rateText are what the undo record keeps.
    Outcome change(const std::optional<int>& kategoriNo, Currency rate, const QString& scope, const QString& rateText,
                   const Progress& progress = {});
    // Gives every product of the last change its earlier prices back, unless its prices are no longer the
    // ones the change set; empties the record.
    Outcome undo(const Progress& progress = {});

    // "Değişiklik Geri Alındı.", and the products left with the prices given them by hand.
    static QString undoneMessage(const Outcome& outcome);

private:
    QSqlDatabase m_db;
};

} // namespace karven
