/*
 * Each of four settings messages is built from an input thousands of letters long, and
 * quotesAShortPiece checks that the message quotes only a short piece of it. That piece must still
 * hold the expected text: the start of a link or interval, or the end of a device or folder path.
 */
#include "settings/logic/AboutLinks.h"
#include "settings/logic/CustomerDisplayLogic.h"
#include "settings/logic/ScaleSettings.h"
#include "support/ShortQuote.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace karven;
using karven::test::quotesAShortPiece;

// Links, ports, intervals and folders of thousands of letters, as stored or typed, reach the settings' messages as
// short pieces; a device or folder by its end.
TEST(QuotedInput, SettingsMessagesQuoteAShortPiece)
{
    const QString longText = QString(5000, QLatin1Char('w'));
    QTemporaryDir dir;
    // The path sits inside an empty temporary folder, so the 3000-letter folder never exists.
    const QString deep = dir.filePath(QString(3000, QLatin1Char('d')));
    struct Case
    {
        const char* name;
        // Each message is a callable, so it is built inside the loop, and the link case's own
        // expectation is checked there.
        std::function<QString()> message;
        // The text the quoted piece must keep; it ends where a link or interval is cut and begins
        // where a path is cut.
        QString kept;
    };
    const Case cases[] = {
        {"about link",
         [&] {
             QString error;
             // An ftp link must be refused; the refusal text comes back through error.
             EXPECT_FALSE(aboutLink(QStringLiteral("ftp://") + longText, &error));
             return error;
         },
         QStringLiteral("web adresleri açılabilir:\nftp://www")},
        {"typed port", [&] { return portProblem(deep + QStringLiteral("/ttyUSB9"), {}); },
         QStringLiteral("/ttyUSB9\" aygıtı bulunamadı.")},
        {"typed interval",
         [&] {
             return scalesettings::activate(ScaleModel::CasSw1, QStringLiteral("ttyUSB0"), longText,
                                            {QStringLiteral("ttyUSB0")})
                 .message;
         },
         QStringLiteral("Okuma hızı \"www")},
        {"advert folder", [&] { return missingAdvertFolderText(deep + QStringLiteral("/RESIMLER/REKLAM")); },
         QStringLiteral("/RESIMLER/REKLAM\" Klasör bulunmamaktadır.")},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(quotesAShortPiece(c.message(), c.kept)) << c.name;
}
