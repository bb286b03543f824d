/*
 * Checks that catalogue messages and questions built from very long typed text or setting values
 * quote only a short piece of it. Each case calls one message-building function with 5000-letter
 * text. quotesAShortPiece then gets the result together with fixed message text that must still
 * appear. The barcode counter setting is made long and non-numeric first, so generateBarcode fails
 * and returns an error quoting it.
 */
#include "CatalogueFixture.h"
#include "support/ShortQuote.h"

#include "catalogue/logic/BarcodeCounter.h"
#include "catalogue/logic/BulkPriceChange.h"
#include "catalogue/logic/CatalogueListEditing.h"
#include "catalogue/logic/ProductBrowsing.h"
#include "platform/Settings.h"

#include <functional>

using namespace karven;
using namespace karven::test;

namespace {

class QuotedInput : public CatalogueTest
{
};

} // namespace

// What a user typed or a setting holds, thousands of letters long, reaches the catalogue's messages and questions
// as a short piece.
TEST_F(QuotedInput, CatalogueMessagesQuoteAShortPiece)
{
    const QString typed = QString(5000, QLatin1Char('x'));
    addProduct(QStringLiteral("Ekmek"), QStringLiteral("100"));
    // 5000 nines followed by an x: too long and not a number, so generating a barcode from this
    // counter fails.
    ASSERT_TRUE(barcodeCounterSetting(BarcodeCounter::Normal).set(QString(5000, QLatin1Char('9')) + u'x'));
    struct Case
    {
        const char* name;
        std::function<QString()> message;
        QString kept;
    };
    // Each kept string is the part of the message expected after the quoted piece, so a quote that
    // swallowed the rest of the message would fail the check.
    const Case cases[] = {
        {"stock addition", [&] { return readStockAddition(typed).refusal; },
         QStringLiteral(" geçerli bir miktar değil.")},
        {"stock question", [&] { return stockAdditionQuestion(typed); },
         QStringLiteral(" Birim Ekleme Yapmak İstediğinizden Emin Misiniz ?")},
        {"price change question", [&] { return priceChangeQuestion(typed, typed); },
         QStringLiteral(",   Zam Oranı : %")},
        {"names kept by hand",
         [&] {
             // An undo outcome with one product changed, two recorded and one kept by hand, whose
             // name is the 5000-letter text.
             BulkPriceChange::Outcome undone;
             undone.changed = 1;
             undone.recorded = 2;
             undone.keptByHand = {typed};
             return BulkPriceChange::undoneMessage(undone);
         },
         QStringLiteral("ayrıca değiştirilmiş 1 ürün olduğu gibi bırakıldı:\r\nxxx")},
        {"group's VAT rate",
         [&] {
             // The long text is given as the new group's VAT rate, which is refused with a message
             // quoting it.
             return saveCatalogueEntry(db(), CatalogueList::Groups, QStringLiteral("YENİ"), typed, std::nullopt)
                 .message;
         },
         QStringLiteral(" geçerli bir Grup KDV Oranı değil.")},
        {"barcode counter", [&] { return generateBarcode(BarcodeCounter::Normal, db()).error; },
         QStringLiteral(") bir sayı değil; yeni barkod oluşturulamadı.")},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(quotesAShortPiece(c.message(), c.kept)) << c.name;
}
