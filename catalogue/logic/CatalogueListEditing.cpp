/*
 * Supplies each name list's window texts and turns the editor's save and delete into checks and
 * store calls. Every check failure or CatalogueListStore outcome becomes an EntrySave or
 * EntryDelete that tells the editor what to show and where to focus. catalogueListTexts is shared
 * by the save, the delete and the list model's headers.
 */
#include "catalogue/logic/CatalogueListEditing.h"

#include "platform/Formats.h"
#include "platform/QuotedText.h"

namespace karven {

namespace {

// The noun appears upper-cased in the caption and group box, as given in labels and messages, and
// lower-cased in the gone message. inUse is passed whole because it is not built from the noun.
CatalogueListTexts textsFor(const QString& objectName, const QString& noun, const QString& inUse)
{
    const QString upper = turkishUpper(noun);
    CatalogueListTexts t;
    t.objectName = objectName;
    t.caption = upper + QStringLiteral(" EKLE - LİSTELE");
    t.groupBox = upper + QStringLiteral(" EKLE");
    t.nameLabel = noun + QStringLiteral(" Adı :");
    t.hint = QStringLiteral("NOT: Düzenlemek için %1 Adına Çift Tıklayınız...").arg(noun);
    t.keyTitle = noun + QStringLiteral(" No");
    t.nameTitle = noun + QStringLiteral(" Adı");
    t.nameMissing = QStringLiteral("Lütfen %1 Adını Giriniz.").arg(noun);
    t.nameExists =
        QStringLiteral("Bu İsimde Bir %1 Zaten Mevcut Lütfen Farklı bir şekilde tekrar deneyiniz.").arg(noun);
    t.added = QStringLiteral("Yeni %1 Kaydedildi.").arg(noun);
    t.changed = QStringLiteral("%1 Başarıyla Güncellendi.").arg(noun);
    t.inUse = inUse;
    t.gone = QStringLiteral("Güncellenecek %1 artık kayıtlı değil; başka bir yerden silinmiş. Hiçbir şey kaydedilmedi.")
                 .arg(turkishLower(noun));
    return t;
}

// The bound is inclusive, so 100 passes and anything above it is refused.
const Currency MaxVatRate = Currency::fromUnits(100);

EntrySave refused(const QString& message, EntrySave::Field focus)
{
    return {EntrySave::Outcome::Refused, message, focus};
}

} // namespace

const CatalogueListTexts& catalogueListTexts(CatalogueList list)
{
    // The function-local statics are built once, on the first call. The returned references stay
    // valid for the rest of the program.
    static const CatalogueListTexts groups =
        textsFor(QStringLiteral("formKategoriBilgileriD"), QStringLiteral("Grup"),
                 QStringLiteral("Bu Grubun Ürünleri Olduğundan Kayıtlardan Silmenize İzin Verilmedi."));
    static const CatalogueListTexts sizes =
        textsFor(QStringLiteral("FormBedenler"), QStringLiteral("Beden"),
                 QStringLiteral("Bu Bedenden Ürünler Olduğundan Kayıtlardan Silmenize İzin Verilmedi."));
    static const CatalogueListTexts colours =
        textsFor(QStringLiteral("FormRenkler"), QStringLiteral("Renk"),
                 QStringLiteral("Bu Renkten Ürünler Olduğundan Kayıtlardan Silmenize İzin Verilmedi."));
    switch (list) {
    case CatalogueList::Groups:
        return groups;
    case CatalogueList::Sizes:
        return sizes;
    case CatalogueList::Colours:
        // Colours leaves the switch, so any value the cases do not name also gets the colours
        // texts.
        break;
    }
    return colours;
}

EntrySave saveCatalogueEntry(const QSqlDatabase& db, CatalogueList list, const QString& name, const QString& vatText,
                             std::optional<qint64> updating)
{
    const CatalogueListTexts& texts = catalogueListTexts(list);
    // The checks run in a fixed order and return the first failure with its focus field, so
    // nothing reaches the database until all of them pass. The length limit counts QString units.
    if (name.isEmpty())
        return refused(texts.nameMissing, EntrySave::Field::Name);
    if (name.size() > CatalogueListStore::NameLength) {
        return refused(QStringLiteral("%1 en fazla %2 karakter olabilir.")
                           .arg(texts.nameTitle)
                           .arg(CatalogueListStore::NameLength),
                       EntrySave::Field::Name);
    }
    // A new entry carries key 0; the key goes to nameTaken together with the name.
    CatalogueEntry entry{updating.value_or(0), name, std::nullopt};
    if (list == CatalogueList::Groups) {
        if (vatText.isEmpty())
            return refused(VatRateMissing, EntrySave::Field::VatRate);
        entry.vatRate = parseAmount(vatText);
        // An empty optional from parseAmount means the text is not a number in the shop's form.
        if (!entry.vatRate) {
            return refused(QStringLiteral("\"%1\" geçerli bir %2 değil. Örn. ( 18 ) veya ( 7,5 )")
                               .arg(quotedPiece(vatText), VatRateTitle),
                           EntrySave::Field::VatRate);
        }
        // Both 0 and 100 are accepted; -1 or 100,01 are refused.
        if (entry.vatRate->isNegative() || *entry.vatRate > MaxVatRate)
            return refused(VatRateTitle + QStringLiteral(" 0 ile 100 arasında olmalıdır."), EntrySave::Field::VatRate);
    }

    CatalogueListStore store(db, list);
    QString error;
    const bool taken = store.nameTaken(name, entry.key, &error);
    // The read error is checked before taken, so a failed lookup is never treated as a free name.
    if (!error.isEmpty())
        return {EntrySave::Outcome::Failed, error};
    if (taken)
        return refused(texts.nameExists, EntrySave::Field::None);

    if (!updating) {
        if (!store.add(entry, &error))
            return {EntrySave::Outcome::Failed, error};
        return {EntrySave::Outcome::Saved, texts.added};
    }
    switch (store.change(entry, &error)) {
    case CatalogueListStore::Outcome::Done:
        return {EntrySave::Outcome::Saved, texts.changed};
    case CatalogueListStore::Outcome::Missing:
        return {EntrySave::Outcome::Gone, texts.gone};
    case CatalogueListStore::Outcome::InUse:
    // InUse is not expected from a change and is reported like Failed, with the store's error.
    case CatalogueListStore::Outcome::Failed:
        break;
    }
    return {EntrySave::Outcome::Failed, error};
}

EntryDelete deleteCatalogueEntry(const QSqlDatabase& db, CatalogueList list, qint64 key)
{
    QString error;
    switch (CatalogueListStore(db, list).remove(key, &error)) {
    case CatalogueListStore::Outcome::Done:
        return {true, false, {}};
    case CatalogueListStore::Outcome::Missing:
        // The default EntryDelete carries deleted false, failed false and an empty message.
        return {};
    case CatalogueListStore::Outcome::InUse:
        return {false, false, catalogueListTexts(list).inUse};
    case CatalogueListStore::Outcome::Failed:
        break;
    }
    return {false, true, error};
}

std::optional<QString> loadRefusal(CatalogueList list, const QString& name)
{
    // The comparison is exact and case-sensitive, and applies to groups only.
    if (list != CatalogueList::Groups || name != WeighedGoodsGroup)
        return std::nullopt;
    return QStringLiteral("Grup Adı \"%1\" olan grup düzenlenemez.").arg(WeighedGoodsGroup);
}

} // namespace karven
