#include "platform/ColourText.h"
#include "platform/ShopDatabaseFiles.h"
#include "support/ShortQuote.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace karven;
using karven::test::quotesAShortPiece;

// A colour text of thousands of letters, as the database can hold one, and a long path the user chose reach the
// platform's messages as short pieces; the path by its end.
TEST(QuotedInput, PlatformMessagesQuoteAShortPiece)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("veritabani.db"));
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    setShopDatabasePath(database);
    // The same file by a path of thousands of letters.
    const QString alias = dir.path() + QStringLiteral("/.").repeated(1500) + QStringLiteral("/veritabani.db");
    struct Case
    {
        const char* name;
        std::function<QString()> message;
        QString kept;
    };
    const Case cases[] = {
        {"colour text",
         [] {
             QString error;
             EXPECT_FALSE(readColourText(QString(5000, QLatin1Char('c')), &error));
             return error;
         },
         QStringLiteral("' geçerli bir renk değeri değil.")},
        {"the database's own file",
         [&] {
             QString error;
             EXPECT_FALSE(refuseShopDatabaseFile(alias, &error));
             return error;
         },
         QStringLiteral("/veritabani.db\" programın kullandığı veritabanının dosyasıdır;")},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(quotesAShortPiece(c.message(), c.kept)) << c.name;
    setShopDatabasePath(QString());
}
