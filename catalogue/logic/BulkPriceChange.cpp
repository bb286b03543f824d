/*
 * Reprices both sale prices of a whole catalogue or of one group by one percentage, and takes such
 * a change back, each inside one Database::longTransaction. change reads the selection, clears and
 * begins the database's undo record, then writes each new price and records its old and new
 * prices. undo reads that record and the current prices, and restores only products still priced
 * as the change left them. Two small adapters turn the caller's Progress into a read-time callback
 * and a commit-time answer that remember a stop. After a successful commit the settings get a copy
 * of the record.
 */
#include "catalogue/logic/BulkPriceChange.h"

#include "data/Database.h"
#include "data/PriceChangeStore.h"
#include "data/ProductStore.h"
#include "platform/AmountBounds.h"
#include "platform/Formats.h"
#include "platform/QuotedText.h"
#include "platform/Settings.h"

#include <QHash>

#include <functional>

namespace karven {

namespace {

// The largest price the shop works with.
constexpr qint64 MaxPriceRaw = bounds::MaxAmount.raw();
// Percent in ten-thousandths of a percent: price × (100 + rate) / 100 is price × (Hundred + rate.raw) / Hundred.
constexpr qint64 Hundred = 100 * Currency::Scale;

// Names listed in the undo's message before "… ve N ürün daha".
constexpr int NamesShown = 10;

// Asks the progress after each row read, before the selection is known (a whole catalogue takes a second or more
// to read); remembers a stop.
class ReadProgress
{
public:
    explicit ReadProgress(const BulkPriceChange::Progress& progress) : m_progress(progress) {}

    // The stop is sticky: once the progress has said no, every later call returns false even if
    // the progress would say yes. The (0, 0) arguments tell the caller the total is not known yet.
    bool operator()()
    {
        m_stopped = m_stopped || (m_progress && !m_progress(0, 0));
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }

private:
    const BulkPriceChange::Progress& m_progress;
    bool m_stopped = false;
};

// Asks the progress while the commit puts a whole catalogue's prices on the disk (with every product done), when
// there is a progress; remembers a stop, which takes the work back until the commit begins (a stop after that stops
// nothing, and a commit that fails then says why).
class CommitProgress
{
public:
    CommitProgress(const BulkPriceChange::Progress& progress, const BulkPriceChange::Committing& committing)
        : m_progress(progress), m_committing(committing)
    {
    }

    // Set by the transaction body once the selection or the record is counted, before the commit
    // begins; the commit's answer reports it as both done and total.
    int total = 0;

    std::function<bool()> answer()
    {
        if (!m_progress)
            return {};
        // A no counts only before began has run, so once the commit has started the answer stays
        // true unless a stop came earlier. The lambda captures this, so the CommitProgress must
        // outlive the longTransaction call; change and undo keep it on their stack across that
        // call.
        return [this] {
            const bool goOn = m_progress(total, total);
            m_stopped = m_stopped || (!goOn && !m_began);
            return !m_stopped;
        };
    }
    std::function<void()> began()
    {
        return [this] {
            m_began = true;
            if (m_committing)
                m_committing();
        };
    }
    bool stopped() const { return m_stopped; }

private:
    const BulkPriceChange::Progress& m_progress;
    const BulkPriceChange::Committing& m_committing;
    bool m_stopped = false;
    bool m_began = false;
};

} // namespace

// The doubled percent leaves a literal % before the rate, so rate text "10" is shown as "%10".
QString priceChangeQuestion(const QString& scope, const QString& rateText)
{
    return QStringLiteral("Kategori : %1,   Zam Oranı : %%2").arg(quotedPiece(scope), quotedPiece(rateText));
}

// message is written to whenever the text is rejected, so it must point to a string.
std::optional<Currency> parsePriceRate(const QString& text, QString* message)
{
    const std::optional<Currency> rate = parseAmount(text);
    if (!rate) {
        *message = QStringLiteral("Lütfen geçerli bir zam oranı giriniz. Örneğin 10, -5 ya da 2,5");
        return std::nullopt;
    }
    // -100 itself is refused too: its factor in raisedPrice would be zero, turning every price to
    // 0.
    if (*rate <= Currency::fromUnits(-100)) {
        *message = QStringLiteral("Zam oranı -100 ya da daha küçük olamaz: fiyatlar sıfır ya da eksi olur ve "
                                  "değişiklik geri alınamaz.");
        return std::nullopt;
    }
    return rate;
}

// factor is the new price's share of the old, in the same raw units as Hundred: rate 15 gives 115
// × Currency::Scale. Taking the magnitude lets negative prices pass the same bound. The +1 in the
// rough bound absorbs the truncation of both divisions, so prices near the limit are not refused
// there but go on to the exact check after scaledBy.
std::optional<Currency> raisedPrice(Currency price, Currency rate)
{
    const qint64 factor = Hundred + rate.raw();
    // A rough bound first: what passes it stays far inside what a Currency holds when multiplied.
    const qint64 magnitude = price.raw() < 0 ? -price.raw() : price.raw();
    if (magnitude / Hundred > MaxPriceRaw / factor + 1)
        return std::nullopt;
    const Currency raised = price.scaledBy(factor, Hundred);
    if (raised.raw() > MaxPriceRaw || raised.raw() < -MaxPriceRaw)
        return std::nullopt;
    return raised;
}

// An absent record comes back both when there is no change and when the read failed; only error
// tells the two apart.
PriceChangeRecord PriceChangeRecord::read(const QSqlDatabase& db, QString* error)
{
    const std::optional<PriceChangeQuestion> question = PriceChangeStore(db).question(error);
    if (!question)
        return {};
    return {question->scope, question->rate, true};
}

// An absent record writes empty texts for both keys. error may be null, and is then left alone.
bool PriceChangeRecord::writeCopy(QString* error) const
{
    // One write: the copy never holds the group of one change and the rate of another.
    QString failure;
    if (SettingsWrite()
            .set(settings::PriceUndoScope, exists ? scope : QString())
            .set(settings::PriceUndoRate, exists ? rate : QString())
            .commit(&failure))
        return true;
    if (error)
        *error = QStringLiteral("Son fiyat değişikliğinin kaydı ayarlara yazılamadı; değişiklik veritabanında "
                                "kayıtlı olduğundan geri alma bundan etkilenmez.\n%1")
                     .arg(failure);
    return false;
}

// The rate is checked again so a caller that skips parsePriceRate still cannot zero the prices.
// Any false return from the body rolls back everything, the undo record included.
BulkPriceChange::Outcome BulkPriceChange::change(const std::optional<int>& kategoriNo, Currency rate,
                                                 const QString& scope, const QString& rateText,
                                                 const Progress& progress, const Committing& committing)
{
    Outcome outcome;
    if (rate <= Currency::fromUnits(-100)) {
        outcome.error = QStringLiteral("Zam oranı -100 ya da daha küçük olamaz.");
        return outcome;
    }
    ReadProgress reading(progress);
    CommitProgress commitProgress(progress, committing);
    outcome.done = Database::longTransaction(
        m_db,
        [&](const QSqlDatabase& db, QString* error) {
            ProductStore products(db);
            PriceChangeStore record(db);
            // std::ref passes the very object, so the stop it remembers is visible right after the
            // call; a copy would lose it.
            const QList<ProductPrices> selected = products.salePrices(kategoriNo, error, std::ref(reading));
            if (reading.stopped()) {
                outcome.cancelled = true;
                *error = priceChangeText::changeCancelled;
                return false;
            }
            // salePrices reports failure only through error, so that is checked before the old
            // record is cleared. Clearing before begin leaves only this change to undo.
            if (!error->isEmpty() || !record.clear(error) || !record.begin({scope, rateText}, error))
                return false;
            const int total = int(selected.size());
            commitProgress.total = total;
            int done = 0;
            for (const ProductPrices& p : selected) {
                const std::optional<Currency> first = raisedPrice(p.BirimSatisFiyati, rate);
                const std::optional<Currency> second = raisedPrice(p.BirimSatisFiyati2, rate);
                // One product past the limit aborts the whole change; no price is changed.
                if (!first || !second) {
                    *error = QStringLiteral("\"%1\" ürününün yeni fiyatı %2'dan büyük olurdu. Hiçbir "
                                            "fiyat değiştirilmedi.")
                                 .arg(quotedPiece(p.UrunAdi), bounds::maxAmountText());
                    return false;
                }
                if (!products.setSalePrices(p.UrunNo, *first, *second, error) ||
                    !record.add({p.UrunNo, p.BirimSatisFiyati, p.BirimSatisFiyati2, *first, *second}, error)) {
                    return false;
                }
                ++outcome.changed;
                // Asked after each product, e.g. 3 of 250; a no here rolls back every price
                // already written.
                if (progress && !progress(++done, total)) {
                    outcome.cancelled = true;
                    *error = priceChangeText::changeCancelled;
                    return false;
                }
            }
            return true;
        },
        &outcome.error, commitProgress.answer(), commitProgress.began());
    // A stop seen by the commit answer replaces whatever error longTransaction gave with the
    // cancelled text. changed is zeroed because the rollback undid every counted product.
    if (!outcome.done) {
        if (commitProgress.stopped()) {
            outcome.cancelled = true;
            outcome.error = priceChangeText::changeCancelled;
        }
        outcome.changed = 0;
        return outcome;
    }
    // The prices, what they replaced and the question are in the database; the settings get a copy.
    PriceChangeRecord{scope, rateText, true}.writeCopy(&outcome.copyError);
    return outcome;
}

BulkPriceChange::Outcome BulkPriceChange::undo(const Progress& progress, const Committing& committing)
{
    Outcome outcome;
    ReadProgress reading(progress);
    CommitProgress commitProgress(progress, committing);
    outcome.done = Database::longTransaction(
        m_db,
        [&](const QSqlDatabase& db, QString* error) {
            ProductStore products(db);
            PriceChangeStore record(db);
            // A read failure (error set) and a missing record are told apart; only the latter sets
            // nothingToUndo.
            const std::optional<PriceChangeQuestion> question = record.question(error);
            if (!error->isEmpty())
                return false;
            if (!question) {
                outcome.nothingToUndo = true;
                *error = QStringLiteral("Geri alınacak bir fiyat değişikliği yok.");
                return false;
            }
            const QList<PriceChangeEntry> entries = record.entries(error, std::ref(reading));
            QHash<qint64, ProductPrices> current;
            // The current prices are read only when the entries came in whole, so a stop or
            // failure there skips the second read.
            if (!reading.stopped() && error->isEmpty()) {
                for (const ProductPrices& p : products.salePrices(std::nullopt, error, std::ref(reading)))
                    current.insert(p.UrunNo, p);
            }
            if (reading.stopped()) {
                outcome.cancelled = true;
                *error = priceChangeText::undoCancelled;
                return false;
            }
            if (!error->isEmpty())
                return false;
            outcome.recorded = int(entries.size());
            const int total = int(entries.size());
            commitProgress.total = total;
            int done = 0;
            // Three cases for each entry: a product no longer present is counted only in recorded;
            // one whose two prices both still equal what the change set gets its old prices back;
            // one where either differs is named in keptByHand and left. Example: the change set
            // 11,49 and 22,99, then the first was set to 12,00 by hand; that product is kept.
            for (const PriceChangeEntry& e : entries) {
                const auto now = current.constFind(e.UrunNo);
                if (now != current.constEnd()) {
                    if (now->BirimSatisFiyati == e.YeniBirimSatisFiyati &&
                        now->BirimSatisFiyati2 == e.YeniBirimSatisFiyati2) {
                        if (!products.setSalePrices(e.UrunNo, e.EskiBirimSatisFiyati, e.EskiBirimSatisFiyati2, error))
                            return false;
                        ++outcome.changed;
                    } else {
                        outcome.keptByHand << now->UrunAdi;
                    }
                }
                if (progress && !progress(++done, total)) {
                    outcome.cancelled = true;
                    *error = priceChangeText::undoCancelled;
                    return false;
                }
            }
            // Clearing the record in the same transaction means a done undo cannot be repeated,
            // and a failed one leaves the record for another try.
            return record.clear(error);
        },
        &outcome.error, commitProgress.answer(), commitProgress.began());
    // All counts and names are emptied so a failed undo reports nothing as restored or kept.
    if (!outcome.done) {
        if (commitProgress.stopped()) {
            outcome.cancelled = true;
            outcome.error = priceChangeText::undoCancelled;
        }
        outcome.changed = 0;
        outcome.recorded = 0;
        outcome.keptByHand.clear();
        return outcome;
    }
    // A default record has exists false, so the copy gets two empty texts.
    PriceChangeRecord{}.writeCopy(&outcome.copyError);
    return outcome;
}

QString BulkPriceChange::undoneMessage(const Outcome& outcome)
{
    // "Geri alındı" only when it is so: a change whose every product was repriced by hand or deleted since
    // gives no price back.
    QString text = outcome.changed > 0 || outcome.recorded == 0
                       ? priceChangeText::undone
                       : QStringLiteral("Hiçbir fiyat geri alınmadı: değişikliğin ürünleri sonradan ayrıca "
                                        "fiyatlandırılmış ya da silinmiş. Değişikliğin kaydı silindi.");
    if (outcome.keptByHand.isEmpty())
        return text;
    text += QStringLiteral("\r\nFiyatı değişiklikten sonra ayrıca değiştirilmiş %1 ürün olduğu gibi bırakıldı:")
                .arg(outcome.keptByHand.size());
    // At most NamesShown names are listed; with 13 kept, ten names follow and then "... ve 3 ürün
    // daha".
    for (qsizetype i = 0; i < outcome.keptByHand.size() && i < NamesShown; ++i)
        text += QStringLiteral("\r\n") + quotedPiece(outcome.keptByHand.at(i));
    if (outcome.keptByHand.size() > NamesShown)
        text += QStringLiteral("\r\n... ve %1 ürün daha").arg(outcome.keptByHand.size() - NamesShown);
    return text;
}

} // namespace karven
