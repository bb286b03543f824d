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
inline const QString changeCancelled = QStringLiteral("İptal edildi: hiçbir fiyat değiştirilmedi.");
inline const QString undoCancelled = QStringLiteral("İptal edildi: değişiklik geri alınmadı, fiyatlar olduğu gibi.");
// The progress once the commit has begun: from then on the work is done whole.
inline const QString changeCommitting =
    QStringLiteral("Fiyatlar kaydediliyor...\nDeğişiklik kaydedilmeye başlandı; artık durdurulamaz, tamamlanacak.");
inline const QString undoCommitting =
    QStringLiteral("Geri alma kaydediliyor...\nGeri alma kaydedilmeye başlandı; artık durdurulamaz, tamamlanacak.");
// Said when a stop (İptal, Esc, the window's close) came once the commit had begun.
inline const QString changedThoughStopped =
    QStringLiteral("Fiyatlar Değiştirildi.\r\nDurdurma isteği geldiğinde değişiklik kaydediliyordu; yarıda "
                   "kesilmedi: seçilen ürünlerin bütün fiyatları değişti. \"Son Değişikliği Geri Al\" ile geri "
                   "alınabilir.");
inline const QString undoneThoughStopped =
    QStringLiteral("\r\nDurdurma isteği geldiğinde geri alma kaydediliyordu; yarıda kesilmedi: değişiklik bütünüyle "
                   "geri alındı.");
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

// The undo record of the last change. The database's record decides (it is written with the prices, in one
// transaction); the settings ("System": PriceUndoScope, PriceUndoRate) keep a copy for other copies of the
// program, written after the commit and never read to decide.
struct PriceChangeRecord
{
    QString scope; // the group's name, or "Tüm Kategoriler"
    QString rate;  // as typed
    bool exists = false;

    bool present() const { return exists; }
    // The record in the database; absent when there is no change to take back (or, with error set, when it
    // could not be read).
    static PriceChangeRecord read(const QSqlDatabase& db, QString* error = nullptr);
    // Writes the copy in the settings (both values, one write; empty texts for an absent record); false with a
    // Turkish error when the settings did not take them.
    bool writeCopy(QString* error) const;
};

// The bulk price change: both sale prices of every product, or of one group's, raised or lowered by one rate
// in one transaction, with the prices it replaced kept in the database beside them for the undo.
class BulkPriceChange
{
public:
    // Called from the start to the end, so the window answers throughout: with total 0 after every product or record
    // read (the selection is not known yet), then after every product with the count done and the count in the
    // selection, and while the commit puts the prices on the disk with both the count in the selection. False stops
    // the work, which then changes nothing, until the commit begins: from then on the work is done whole.
    using Progress = std::function<bool(int done, int total)>;
    // Called once, on the caller's thread, as the commit begins (before it puts anything on the disk; with a progress
    // the commit runs on a thread of its own after it): the work is done whole from then on, or fails whole with an
    // error, whatever the progress says.
    using Committing = std::function<void()>;

    struct Outcome
    {
        bool done = false;
        QString error;              // Turkish, when not done; nothing was changed then
        bool cancelled = false;     // not done because the progress asked to stop
        bool nothingToUndo = false; // undo: the database holds no change to take back
        int changed = 0;            // products changed, or given their earlier prices back
        int recorded = 0;           // undo: products the change had changed
        QStringList keptByHand;     // undo: products whose prices were changed since, left as they are
        QString copyError;          // done, but the settings' copy of the record could not be written
    };

    explicit BulkPriceChange(const QSqlDatabase& db) : m_db(db) {}

    // kategoriNo empty: every product. scope and rateText are what the undo record keeps.
    Outcome change(const std::optional<int>& kategoriNo, Currency rate, const QString& scope, const QString& rateText,
                   const Progress& progress = {}, const Committing& committing = {});
    // Gives every product of the last change its earlier prices back, unless its prices (either of them) are no
    // longer the ones the change set; forgets the record.
    Outcome undo(const Progress& progress = {}, const Committing& committing = {});

    // "Değişiklik Geri Alındı." when prices were given back (or the change had changed none), else that none
    // was; and the products left with the prices given them by hand.
    static QString undoneMessage(const Outcome& outcome);

private:
    QSqlDatabase m_db;
};

} // namespace karven
