/*
 * Checks that a value thousands of letters long, coming from settings, a scale reading, a device
 * path or a stored template name, reaches a till message only as a short quoted piece. Each case
 * is a lambda that produces its message only when the loop calls it. It is paired with the
 * fragment that must still be there: the opening of a reading, or the closing part of a path or
 * file name. quotesAShortPiece receives both the message and that fragment.
 */
#include "platform/SettingsStore.h"
#include "sale/logic/ReceiptModes.h"
#include "sale/logic/ScaleConfig.h"
#include "sale/logic/ScaleReader.h"
#include "support/ShortQuote.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace karven;
using karven::test::quotesAShortPiece;

// What the settings, a scale or a stored template name hold, thousands of letters long, reaches the till's
// messages as a short piece; a device or file by its end.
TEST(QuotedInput, TillMessagesQuoteAShortPiece)
{
    const QString longText = QString(5000, QLatin1Char('q'));
    QTemporaryDir dir;
    // A 3000-letter folder inside an empty temporary directory makes the path both long and
    // absent, and "/ttyUSB9" at its end is what the message must keep.
    const QString missingDevice = dir.filePath(QString(3000, QLatin1Char('d')) + QStringLiteral("/ttyUSB9"));
    struct Case
    {
        const char* name;
        std::function<QString()> message;
        QString kept;
    };
    // The reading keeps its start up to the open quote, while the port and template cases keep
    // their end up to the closing quote, so each case's fragment comes from the side expected to
    // survive.
    const Case cases[] = {
        {"scale's reading", [&] { return ScaleReader::weightFromGramaj(longText).error; },
         QStringLiteral("Teraziden okunan ağırlık \"qqq")},
        {"scale's interval setting",
         [&] {
             SettingsStore store;
             store.remove(QStringLiteral("ACLASPS1"));
             store.remove(QStringLiteral("CASERJR"));
             // CASSW1 is the only scale switched on, with a port and the long text as its
             // interval, so ScaleConfig::read gets as far as refusing the interval.
             store.setValue(QStringLiteral("CASSW1"), QStringLiteral("1"));
             store.setValue(QStringLiteral("CASSW1Port"), QStringLiteral("ttyUSB0"));
             store.setValue(QStringLiteral("CASSW1Hizi"), longText);
             return ScaleConfig::read().error;
         },
         QStringLiteral(" geçerli bir sayı değil.")},
        {"scale's port",
         [&] {
             ScaleConfig config;
             config.model = ScaleModel::CasSw1;
             config.portName = missingDevice;
             config.intervalMs = 500;
             ScaleReader reader;
             return reader.setUp(config);
         },
         QStringLiteral("/ttyUSB9\"")},
        {"receipt template's name",
         [&] {
             QString warning;
             receiptTemplate(longText + QStringLiteral("/fis.sablon"), &warning);
             return warning;
         },
         QStringLiteral("/fis.sablon\" çalışma klasöründe bir dosya adı değil.")},
    };
    // The case name goes into the failure output so a failing case can be told from the others.
    for (const Case& c : cases)
        EXPECT_TRUE(quotesAShortPiece(c.message(), c.kept)) << c.name;
}
