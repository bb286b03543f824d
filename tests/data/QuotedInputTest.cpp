#include "data/Database.h"
#include "data/Sql.h"
#include "support/ShortQuote.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace karven;
using karven::test::quotesAShortPiece;
using karven::test::TestDatabase;

// Paths and texts of thousands of letters, as a setting, a chosen file or a database can hold them, reach the
// messages of the data layer as short pieces: a path by its end, where the file's name is.
TEST(QuotedInput, MessagesOfTheDataLayerQuoteAShortPiece)
{
    TestDatabase t;
    QTemporaryDir dir;
    const QString deep = dir.filePath(QString(3000, QLatin1Char('k')));
    const QString longText = QString(5000, QLatin1Char('z'));
    t.exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON Renkler BEGIN SELECT RAISE(ABORT, '%1'); END")
               .arg(longText));
    struct Case
    {
        const char* name;
        std::function<QString()> message;
        QString kept;
    };
    const Case cases[] = {
        {"missing database",
         [&] { return Database::open(deep + QStringLiteral("/veritabani.db"), QStringLiteral("uzun")).error; },
         QStringLiteral("Veritabanı dosyası bulunamadı:\n")},
        {"database file kept by its end",
         [&] { return Database::open(deep + QStringLiteral("/veritabani.db"), QStringLiteral("uzun")).error; },
         QStringLiteral("/veritabani.db")},
        {"backup folder",
         [&] {
             QString error;
             EXPECT_FALSE(Database::backup(t.db(), deep + QStringLiteral("/yedek.db"), &error));
             return error;
         },
         QStringLiteral("Yedekleme klasörü bulunamadı:\n")},
        {"a trigger's refusal",
         [&] {
             QSqlQuery q(t.db());
             QString error;
             EXPECT_FALSE(sql::exec(q, QStringLiteral("INSERT INTO Renkler (RenkAdi) VALUES ('Mor')"), {}, &error));
             return error;
         },
         QStringLiteral("Veritabanı işlemi yapılamadı: zzz")},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(quotesAShortPiece(c.message(), c.kept)) << c.name;
}
