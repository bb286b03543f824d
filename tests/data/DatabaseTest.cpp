/*
 * Tests for the shop database layer. They cover creating and opening a file, and refusing missing,
 * foreign, damaged, locked or read-only files with Turkish messages that name the path. They also
 * cover Turkish-aware LIKE matching and TURKCE ordering, exact money storage, all-or-nothing and
 * nested transactions, long commits that run beside their caller, the quick integrity check and
 * the clean-up done by a backup. Most cases work on a TestDatabase, reading single values through
 * its scalar and lists through the local column helper. The rest build a file in a QTemporaryDir
 * and spoil it before calling Database::open.
 */
#include "data/Database.h"
#include "data/DatabaseCommitHook.h"

#include "data/Sql.h"
#include "platform/FileWriter.h"
#include "support/ReadOnlyPath.h"
#include "support/db/HeldDisk.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <system_error>
#include <unistd.h>

using karven::Currency;
using karven::Database;
using karven::OpenResult;
using karven::test::HeldDisk;
using karven::test::ReadOnlyPath;
using karven::test::TestDatabase;

namespace {

// Runs sql with its bound values through karven::sql::exec and returns the first column of every
// row as text. A failed statement is recorded as a non-fatal test failure that carries its error,
// and then yields an empty list.
QStringList column(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QStringList out;
    QSqlQuery q(db);
    QString error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used in a
    // function that returns a QStringList.
    EXPECT_TRUE(karven::sql::exec(q, sql, values, &error)) << error.toStdString();
    // Only column 0 is read, so a query that needs several fields joins them into one text, as the
    // PLUBASLIKTUSLARI check below does with '|'.
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A fresh database file in its own folder, changed by sql before it is opened.
struct BrokenFile
{
    // Members are initialised in declaration order, so dir must come before path, which is built
    // from the folder dir has just made.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("veritabani.db"));

    explicit BrokenFile(const char* sql = nullptr)
    {
        QString error;
        // The file is first made whole by Database::create, so each case starts from a valid
        // database and spoils exactly one thing.
        EXPECT_TRUE(Database::create(path, &error)) << error.toStdString();
        if (!sql)
            return;
        {
            // A separate connection named "breaker" opens the raw file, which lets the statements
            // change it without the checks that Database::open would make.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("breaker"));
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            // The text is split on ';' because QSqlQuery::exec runs one statement at a time; empty
            // parts are skipped so a trailing semicolon adds no empty statement.
            for (const QString& statement : QString::fromUtf8(sql).split(u';', Qt::SkipEmptyParts)) {
                QSqlQuery q(db);
                EXPECT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
            }
            // The inner block ends before removeDatabase so that no QSqlDatabase object still
            // refers to "breaker", which Qt warns about when a connection is removed while in use.
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("breaker"));
    }
};

} // namespace

// A freshly made database must carry the current schema version, the WAL journal, synchronous FULL
// and the seed rows that the program relies on.
TEST(Database, NewDatabaseOpensWithVersionWalAndRequiredRows)
{
    TestDatabase t;
    ASSERT_TRUE(t.error().isEmpty()) << t.error().toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion);
    EXPECT_EQ(t.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // SQLite reports synchronous as a number: 0 OFF, 1 NORMAL, 2 FULL, 3 EXTRA.
    EXPECT_EQ(t.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL

    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM Ureticiler WHERE UreticiNo = 1")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT KategoriAdi FROM Kategoriler WHERE KategoriNo = 1")).toString(),
              QStringLiteral("GENEL"));
    // The five title fields are joined with '|' so that one column() call compares them as a
    // single string, e.g. "GENEL|PULU 2|...".
    const QStringList titles = column(t.db(), QStringLiteral("SELECT PLU1 || '|' || PLU2 || '|' || PLU14 || '|' || "
                                                             "PLURENK || '|' || PULUHIZLITUSLAR FROM PLUBASLIKTUSLARI "
                                                             "WHERE no = 1"));
    EXPECT_EQ(titles, QStringList{QStringLiteral("GENEL|PULU 2|PULU 14|clRed|$00C56F21")});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANASAYFABUTONLAR WHERE no = 1 AND BUTON0 = '$00C56F21' "
                                      "AND BUTON15 = '$00C56F21'"))
                  .toInt(),
              1);
}

// Database::create must refuse a path that already exists, say so with "zaten var", and leave the
// existing bytes exactly as they were.
TEST(Database, CreateRefusesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("veritabani.db"));
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kasa defteri");
    existing.close();

    QString error;
    EXPECT_FALSE(Database::create(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("zaten var"))) << error.toStdString();
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("kasa defteri"));
}

// Each case spoils a fresh file with one statement. Open must then fail with a message holding
// both the case's text and the native-separator path, and the "broken" connection must not stay
// registered.
TEST(Database, RefusesFilesThatAreNotAUsableShopDatabase)
{
    struct Case
    {
        const char* name;
        const char* breakSql; // run on a fresh database; nullptr = see below
        const char* expected; // part of the message besides the file name
    };
    const Case cases[] = {
        {"dropped table", "DROP TABLE Tablo4", "Tablo4 tablosu bulunamadı"},
        {"dropped column", "ALTER TABLE Urunler DROP COLUMN renk", "Urunler tablosunun renk sütunu bulunamadı"},
        {"unknown version", "PRAGMA user_version = 7", "sürümü (7)"},
        {"no version", "PRAGMA user_version = 0", "KARVEN veritabanı değil"},
    };
    for (const Case& c : cases) {
        BrokenFile file(c.breakSql);
        const OpenResult opened = Database::open(file.path, QStringLiteral("broken"));
        EXPECT_FALSE(opened.ok()) << c.name;
        EXPECT_TRUE(opened.error.contains(QString::fromUtf8(c.expected)))
            << c.name << ": " << opened.error.toStdString();
        EXPECT_TRUE(opened.error.contains(QDir::toNativeSeparators(file.path))) << c.name;
        // QSqlDatabase::contains looks in Qt's registry of named connections, so this shows that a
        // failed open removes the connection it added.
        EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("broken"))) << c.name;
    }
}

// Opening a missing path must fail with "bulunamadı" and create nothing.
TEST(Database, RefusesAMissingFileWithoutCreatingOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("veritabani.db"));
    const OpenResult opened = Database::open(path, QStringLiteral("missing"));
    EXPECT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error.contains(QStringLiteral("bulunamadı"))) << opened.error.toStdString();
    EXPECT_TRUE(opened.error.contains(QDir::toNativeSeparators(path)));
    // Listing the folder and expecting it empty catches both a new database file and any -wal or
    // -shm side file.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// A plain text file is refused as foreign, and its bytes are read back to show that open did not
// rewrite or truncate it.
TEST(Database, RefusesAPlainTextFileAndLeavesItAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("veritabani.db"));
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Bu bir veritabanı değil, alışveriş listesi.\n");
    text.close();

    const OpenResult opened = Database::open(path, QStringLiteral("text"));
    EXPECT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error.contains(QStringLiteral("KARVEN veritabanı değil"))) << opened.error.toStdString();
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(text.readAll()), QStringLiteral("Bu bir veritabanı değil, alışveriş listesi.\n"));
}

TEST(Database, LikeFoldsTurkishLettersAndKeepsTypedWildcardsLiteral)
{
    TestDatabase t;
    const char* names[] = {"Çanta", "İSTANBUL",    "IŞIK",      "ıspanak",   "Indigo",
                           "şahin", "%50 İndirim", "A_B Kalem", "AxB Kalem", "Ilık süt"};
    for (const char* name : names) {
        QSqlQuery q(t.db());
        q.prepare(QStringLiteral("INSERT INTO Urunler (UrunAdi) VALUES (?)"));
        q.addBindValue(QString::fromUtf8(name));
        ASSERT_TRUE(q.exec());
    }
    struct Case
    {
        const char* typed;
        QStringList found; // in Turkish name order
    };
    const Case cases[] = {
        {"ça", {QStringLiteral("Çanta")}},
        {"ÇA", {QStringLiteral("Çanta")}},
        {"i",
         {QStringLiteral("%50 İndirim"), QStringLiteral("Indigo"), QStringLiteral("İSTANBUL"),
          QStringLiteral("şahin")}},
        {"İ",
         {QStringLiteral("%50 İndirim"), QStringLiteral("Indigo"), QStringLiteral("İSTANBUL"),
          QStringLiteral("şahin")}},
        {"ı",
         {QStringLiteral("Ilık süt"), QStringLiteral("Indigo"), QStringLiteral("ıspanak"), QStringLiteral("IŞIK")}},
        {"IŞ", {QStringLiteral("IŞIK")}},
        {"ŞAH", {QStringLiteral("şahin")}},
        {"%", {QStringLiteral("%50 İndirim")}},
        {"_", {QStringLiteral("A_B Kalem")}},
        {"a_b", {QStringLiteral("A_B Kalem")}},
        {"\\", {}},
        {"kalem", {QStringLiteral("A_B Kalem"), QStringLiteral("AxB Kalem")}},
    };
    // Results are sorted with COLLATE TURKCE, so each expected list is in Turkish alphabet order,
    // e.g. "%50 İndirim" before "Indigo" before "İSTANBUL" before "şahin".
    for (const Case& c : cases) {
        const QStringList found =
            column(t.db(),
                   QStringLiteral("SELECT UrunAdi FROM Urunler WHERE %1 ORDER BY UrunAdi COLLATE TURKCE")
                       .arg(karven::sql::likeClause(QStringLiteral("UrunAdi"))),
                   {karven::sql::likePattern(QString::fromUtf8(c.typed))});
        // "_" finds only "A_B Kalem", not "AxB Kalem", which shows the underscore is not a
        // one-character wildcard. No name holds a backslash, so an empty result for "\\" means it
        // was not read as pattern syntax.
        EXPECT_EQ(found, c.found) << c.typed << " found " << found.join(u", ").toStdString();
    }
    // Starting with: the card's search narrows by the start of a name.
    EXPECT_EQ(column(t.db(),
                     QStringLiteral("SELECT UrunAdi FROM Urunler WHERE %1")
                         .arg(karven::sql::likeClause(QStringLiteral("UrunAdi"))),
                     {karven::sql::likePattern(QStringLiteral("is"), karven::sql::NameMatch::StartsWith)}),
              QStringList{QStringLiteral("İSTANBUL")});
}

// TURKCE must place digits before letters, ignore case, and put each Turkish letter right after
// its base letter: c<ç, g<ğ, ı<i, o<ö, s<ş, u<ü.
TEST(Database, TurkceCollationOrdersByTheTurkishAlphabet)
{
    TestDatabase t;
    const QStringList input = {
        QStringLiteral("Şeker"), QStringLiteral("Dana"), QStringLiteral("Çay"),     QStringLiteral("cips"),
        QStringLiteral("Sabun"), QStringLiteral("Tuz"),  QStringLiteral("ıhlamur"), QStringLiteral("İncir"),
        QStringLiteral("Üzüm"),  QStringLiteral("Un"),   QStringLiteral("Ozon"),    QStringLiteral("Ödeme"),
        QStringLiteral("Gazoz"), QStringLiteral("Ğ"),    QStringLiteral("Hurma"),   QStringLiteral("10 Kalem")};
    for (const QString& name : input) {
        QSqlQuery q(t.db());
        q.prepare(QStringLiteral("INSERT INTO Musteriler (AdiSoyadi) VALUES (?)"));
        q.addBindValue(name);
        ASSERT_TRUE(q.exec());
    }
    const QStringList expected = {
        QStringLiteral("10 Kalem"), QStringLiteral("cips"), QStringLiteral("Çay"),   QStringLiteral("Dana"),
        QStringLiteral("Gazoz"),    QStringLiteral("Ğ"),    QStringLiteral("Hurma"), QStringLiteral("ıhlamur"),
        QStringLiteral("İncir"),    QStringLiteral("Ozon"), QStringLiteral("Ödeme"), QStringLiteral("Sabun"),
        QStringLiteral("Şeker"),    QStringLiteral("Tuz"),  QStringLiteral("Un"),    QStringLiteral("Üzüm")};
    EXPECT_EQ(column(t.db(), QStringLiteral("SELECT AdiSoyadi FROM Musteriler ORDER BY AdiSoyadi COLLATE TURKCE")),
              expected);
}

// Money goes in through sql::money and comes back through readMoney unchanged to four decimal
// places.
TEST(Database, MoneyRoundTripsExactlyAndSumsExactly)
{
    TestDatabase t;
    bool ok = false;
    // "12.3456" has four decimals, the finest the checks here rely on.
    const Currency value = Currency::fromDecimalText(QStringLiteral("12.3456"), &ok);
    ASSERT_TRUE(ok);
    {
        QSqlQuery q(t.db());
        QString error;
        ASSERT_TRUE(karven::sql::exec(q, QStringLiteral("INSERT INTO Musteriler (AdiSoyadi, ToplamBorc) VALUES (?, ?)"),
                                      {QStringLiteral("A"), karven::sql::money(value)}, &error));
    }
    EXPECT_EQ(karven::sql::readMoney(t.scalar(QStringLiteral("SELECT ToplamBorc FROM Musteriler"))), value);

    // 0,1 ten thousand times: a double sum drifts, the stored ten-thousandths do not.
    t.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                          "INSERT INTO Odemeler (MusteriNo, OdemeMiktari) SELECT 1, 1000 FROM n"));
    EXPECT_EQ(karven::sql::readMoney(t.scalar(QStringLiteral("SELECT SUM(OdemeMiktari) FROM Odemeler"))),
              Currency::fromUnits(1000));
    // A NULL reads as zero through readMoney but as no value at all through readOptionalMoney.
    EXPECT_TRUE(karven::sql::readMoney(QVariant()).isZero());
    EXPECT_FALSE(karven::sql::readOptionalMoney(QVariant()).has_value());
}

// Database::transaction must undo every step when any step fails, throws or refuses, and a nested
// call must undo only its own part.
TEST(Database, TransactionKeepsAllOrNothing)
{
    TestDatabase t;
    // The second row of one statement run trips the trigger.
    t.exec(QStringLiteral("CREATE TRIGGER second_row BEFORE INSERT ON Renkler "
                          "WHEN (SELECT COUNT(*) FROM Renkler) >= 1 BEGIN SELECT RAISE(ABORT, 'ikinci satır'); END"));
    const auto insertTwo = [&](QString* error) {
        QSqlQuery q(t.db());
        return karven::sql::exec(q, QStringLiteral("INSERT INTO Renkler (RenkAdi) VALUES ('Kırmızı')"), {}, error) &&
               karven::sql::exec(q, QStringLiteral("INSERT INTO Renkler (RenkAdi) VALUES ('Mavi')"), {}, error);
    };
    QString error;
    EXPECT_FALSE(Database::transaction(t.db(), insertTwo, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ikinci satır"))) << error.toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM Renkler")).toInt(), 0);

    // A trigger that ends the whole transaction itself, an exception and a plain refusal change nothing either.
    t.exec(QStringLiteral("DROP TRIGGER second_row"));
    // RAISE(ROLLBACK) ends the enclosing SQLite transaction itself, so transaction must cope with
    // finding none open when it comes to undo.
    t.exec(QStringLiteral("CREATE TRIGGER second_row BEFORE INSERT ON Renkler "
                          "WHEN (SELECT COUNT(*) FROM Renkler) >= 1 BEGIN SELECT RAISE(ROLLBACK, 'geri'); END"));
    EXPECT_FALSE(Database::transaction(t.db(), insertTwo, &error));
    // The callback throws after inserting. transaction must return false rather than let the
    // exception leave, and the 'XL' row must be gone.
    EXPECT_FALSE(Database::transaction(
        t.db(),
        [&](QString*) -> bool {
            QSqlQuery q(t.db());
            q.exec(QStringLiteral("INSERT INTO Bedenler (BedenAdi) VALUES ('XL')"));
            throw std::runtime_error("boom");
        },
        &error));
    // A callback that returns false after writing its own message gets that exact message back
    // through error, and its 'L' row is undone.
    EXPECT_FALSE(Database::transaction(
        t.db(),
        [&](QString* e) {
            QSqlQuery q(t.db());
            q.exec(QStringLiteral("INSERT INTO Bedenler (BedenAdi) VALUES ('L')"));
            *e = QStringLiteral("vazgeçildi");
            return false;
        },
        &error));
    EXPECT_EQ(error, QStringLiteral("vazgeçildi"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM Renkler")).toInt(), 0);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM Bedenler")).toInt(), 0);

    // Nested: the inner part is undone alone, the outer one kept.
    EXPECT_TRUE(Database::transaction(
        t.db(),
        [&](QString* e) {
            QSqlQuery q(t.db());
            if (!karven::sql::exec(q, QStringLiteral("INSERT INTO Bedenler (BedenAdi) VALUES ('S')"), {}, e))
                return false;
            // The inner call passes no error argument and its result is ignored; the outer
            // callback still returns true.
            Database::transaction(t.db(), [&](QString*) {
                QSqlQuery inner(t.db());
                inner.exec(QStringLiteral("INSERT INTO Bedenler (BedenAdi) VALUES ('M')"));
                return false;
            });
            return true;
        },
        &error))
        << error.toStdString();
    EXPECT_EQ(column(t.db(), QStringLiteral("SELECT BedenAdi FROM Bedenler")), QStringList{QStringLiteral("S")});
}

// A long commit (a whole catalogue's prices) has its log folded back into the file after it and emptied, on a thread
// of its own: the next commit, a sale's, neither folds it nor writes after it.
TEST(Database, ALongCommitsLogIsFoldedIntoTheFileAndEmptied)
{
    // A long transaction of about 2000 pages must leave the WAL file empty and the main file grown
    // by the rows, and a later short commit must start from that empty log.
    TestDatabase t;
    const QString log = t.path() + QStringLiteral("-wal");
    const qint64 fileBefore = QFileInfo(t.path()).size();
    const auto insert = [&](int rows) {
        // The work receives a QSqlDatabase argument instead of capturing t.db(), because
        // longTransaction hands it the connection to write through.
        return [rows](const QSqlDatabase& db, QString* e) {
            QSqlQuery q(db);
            for (int i = 0; i < rows; ++i) {
                // Each row is 4000 characters, about one 4096-byte page, so 2000 rows make about
                // 2000 pages, twice SQLite's default auto-checkpoint of 1000 pages.
                if (!karven::sql::exec(q, QStringLiteral("INSERT INTO Tablo1 (Alan1) VALUES (?)"),
                                       {QString(4000, QLatin1Char('a' + i % 26))}, e))
                    return false;
            }
            return true;
        };
    };
    // About 2 000 pages, twice what SQLite folds at a commit by itself.
    QString error;
    int asked = 0;
    // The last argument is called back while the commit is under way. Here it only counts calls
    // and always returns true.
    ASSERT_TRUE(Database::longTransaction(t.db(), insert(2000), &error, [&] { return ++asked > 0; }))
        << error.toStdString();
    EXPECT_EQ(QFileInfo(log).size(), 0) << "the log was not emptied";
    // The file must have grown by more than the 8 000 000 bytes of text, which shows the log was
    // folded into it and not just emptied.
    EXPECT_GT(QFileInfo(t.path()).size(), fileBefore + 2000 * 4000) << "the rows were not folded into the file";

    ASSERT_TRUE(Database::transaction(
        t.db(), [&](QString* e) { return insert(1)(t.db(), e); }, &error))
        << error.toStdString();
    // Fewer than 100 pages in the log after a one-row commit shows it wrote from the start of the
    // emptied log, not after the long one's pages.
    EXPECT_LT(QFileInfo(log).size(), 100 * 4096) << "the next commit wrote after the long one's log";
    // 2000 rows from the long commit plus 1 from the short one.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM Tablo1")).toInt(), 2001);
}

// A long commit waits on the disk beside its caller, on a connection of its own: while every write and sync of the
// file is held, the caller is asked on and reads through its own connection what was committed before (a read there
// neither waits for the commit nor sees a part of it); once the disk goes on, the work is there whole.
TEST(Database, ALongCommitWaitsOnTheDiskBesideItsCallerWhoReadsOn)
{
    HeldDisk disk; // before the database, which then goes through it
    TestDatabase t;
    // count reads through t's own connection, which the long commit does not write through.
    const auto count = [&] { return t.scalar(QStringLiteral("SELECT COUNT(*) FROM Bedenler")).toInt(); };
    const int before = count();
    int askedWhileHeld = 0;
    QList<int> readWhileHeld;
    // The disk is held before the call starts, so the commit's first write already has to wait.
    disk.hold();
    QString error;
    const bool done = Database::longTransaction(
        t.db(),
        [](const QSqlDatabase& db, QString* e) {
            QSqlQuery q(db);
            for (const char* size : {"XS", "XL", "XXL"}) {
                if (!karven::sql::exec(q, QStringLiteral("INSERT INTO Bedenler (BedenAdi) VALUES (?)"),
                                       {QString::fromLatin1(size)}, e))
                    return false;
            }
            return true;
        },
        &error,
        [&] {
            // Only calls made while a write waits on the disk count. Each such call reads, and
            // every third calls disk.release(), so askedWhileHeld reaches at least 3 before the
            // commit can finish.
            if (disk.waiting() > 0) {
                readWhileHeld << count();
                if (++askedWhileHeld % 3 == 0)
                    disk.release();
            }
            return true;
        });
    // letGo comes before the first ASSERT, so the holding ends whatever the checks find.
    disk.letGo();
    ASSERT_TRUE(done) << error.toStdString();
    // held counts writes that passed through the hold, onMakersThread counts waits on the caller's
    // thread, and byDeadline counts the case the message names.
    EXPECT_GT(disk.counts().held, 0) << "the commit wrote nothing through the held disk";
    EXPECT_EQ(disk.counts().onMakersThread, 0) << "the caller's thread waited on the disk";
    EXPECT_EQ(disk.counts().byDeadline, 0) << "the caller was not asked while the commit waited on the disk";
    EXPECT_GE(askedWhileHeld, 3);
    // The commit is held first (then the fold after it): what was committed before, then the work whole.
    ASSERT_FALSE(readWhileHeld.isEmpty());
    // The first held write belongs to the commit, so the first read still sees the old rows. Every
    // later read sees either none or all three new rows, never one or two.
    EXPECT_EQ(readWhileHeld.first(), before);
    for (const int read : std::as_const(readWhileHeld))
        EXPECT_TRUE(read == before || read == before + 3) << read;
    EXPECT_EQ(count(), before + 3);
}

// A thread that cannot be started (the system's threads or memory spent) ends a long commit before it commits: the
// work is undone, the transaction is not left open and the next one runs. Once the commit began, the work is whole:
// a commit whose thread cannot start commits on the caller's, and a fold that cannot start leaves it as it is.
TEST(Database, ALongCommitWhoseThreadCannotStartLeavesNoTransactionOpen)
{
    // setThreadStart installs a hook that is called whenever a thread is asked for. The hook
    // throws resource_unavailable_try_again on the failing-th call and counts every call in
    // started.
    TestDatabase t;
    int started = 0;
    int failing = 0;
    karven::database_detail::setThreadStart([&] {
        if (++started == failing)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    // The scope guard puts back an empty hook when the test ends, even after an early ASSERT
    // return, so later tests start threads normally.
    const auto unhook = qScopeGuard([] { karven::database_detail::setThreadStart({}); });
    const auto insert = [&](const QString& size) {
        return [size](const QSqlDatabase& db, QString* e) {
            QSqlQuery q(db);
            return karven::sql::exec(q, QStringLiteral("INSERT INTO Bedenler (BedenAdi) VALUES (?)"), {size}, e);
        };
    };
    const struct
    {
        const char* what;
        int failing;
        bool done;
        int started; // threads asked for
    } cases[] = {
        {"the log's sync before the commit", 1, false, 1},
        {"the commit", 2, true, 3},
        {"the fold after it", 3, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        started = 0;
        failing = c.failing;
        // Clearing Bedenler drops both the previous case's rows and the 'S' row added after it.
        t.exec(QStringLiteral("DELETE FROM Bedenler"));
        QString error;
        EXPECT_EQ(Database::longTransaction(t.db(), insert(QStringLiteral("XL")), &error, [] { return true; }), c.done);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(error.isEmpty(), c.done) << error.toStdString();
        if (!c.done) {
            // The message a failing case must show is the Turkish out-of-memory text, which says
            // that nothing was changed.
            EXPECT_EQ(error, QStringLiteral("İşlem tamamlanamadı, hiçbir değişiklik yapılmadı: Bellek yetersiz."));
        }
        // sqlite3_get_autocommit is non-zero only when the connection has no open transaction,
        // checked on the raw handle behind t.db().
        EXPECT_NE(sqlite3_get_autocommit(karven::sql::handle(t.db())), 0) << "the transaction was left open";
        EXPECT_EQ(column(t.db(), QStringLiteral("SELECT BedenAdi FROM Bedenler")),
                  c.done ? QStringList{QStringLiteral("XL")} : QStringList());
        // failing is reset so that the following ordinary transaction is not made to fail; its
        // success shows the connection is usable again.
        failing = 0;
        EXPECT_TRUE(Database::transaction(
            t.db(), [&](QString* e) { return insert(QStringLiteral("S"))(t.db(), e); }, &error))
            << error.toStdString();
    }
}

namespace {

// SQLite's own English texts that must never reach a user.
bool soundsLikeSqlite(const QString& text)
{
    // Returns true when any of SQLite's English fragments appears, ignoring case, so the tests can
    // require messages written for the user instead.
    for (const char* english : {"database", "disk image", "malformed", "unable to", "locked", "I/O"}) {
        if (text.contains(QLatin1String(english), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Writes bytes at offset at without truncating, so the rest of the file stays as it was.
void overwrite(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT inside a void helper returns only from the helper, so the calling test goes on after
    // a failure here.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(at));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

// A database that is sound but cannot be opened (locked, or its folder not writable) must get its
// own message and not be called foreign, while real damage and real foreign bytes are still told
// apart.
TEST(Database, AGoodFileThatCannotBeOpenedIsNotCalledForeign)
{
    struct Case
    {
        const char* what;
        std::function<void(const QString& path)> spoil;
        const char* message;
    };
    // holder and readOnly live outside the cases so that the lambdas can set them and the loop can
    // undo them after each open. sqlite3_close on a null pointer is a no-op in SQLite.
    sqlite3* holder = nullptr;
    std::unique_ptr<ReadOnlyPath> readOnly;
    const Case cases[] = {
        {"locked by another program",
         [&](const QString& path) {
             ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &holder, SQLITE_OPEN_READWRITE, nullptr),
                       SQLITE_OK);
             // EXCLUSIVE locking mode with BEGIN EXCLUSIVE keeps the lock on the file until holder
             // closes, so Database::open finds it taken.
             ASSERT_EQ(
                 sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                 SQLITE_OK);
         },
         "başka bir program tarafından kilitlenmiş"},
        {"folder not writable",
         [&](const QString& path) { readOnly = std::make_unique<ReadOnlyPath>(QFileInfo(path).absolutePath()); },
         "klasörüne yazılamıyor"},
        {"folder not writable, lock file of an earlier run",
         [&](const QString& path) {
             // An empty ".lock" file is left beside the database before the folder is made
             // read-only; the expected message is the same as without it.
             QFile lock(path + QStringLiteral(".lock"));
             ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
             lock.close();
             readOnly = std::make_unique<ReadOnlyPath>(QFileInfo(path).absolutePath());
         },
         "klasörüne yazılamıyor"},
        {"damaged first page", [](const QString& path) { overwrite(path, 100, QByteArray(8, '\xff')); }, "hasarlı"},
        {"not a database", [](const QString& path) { overwrite(path, 0, QByteArray(16, 'x')); },
         "KARVEN veritabanı değil"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("veritabani.db"));
        QString error;
        ASSERT_TRUE(Database::create(path, &error)) << error.toStdString();
        c.spoil(path);
        const OpenResult opened = Database::open(path);
        // The spoiling is undone before the checks, so the folder is writable again and the lock
        // is released even when an EXPECT fails.
        readOnly.reset();
        sqlite3_close(holder);
        holder = nullptr;
        EXPECT_FALSE(opened.ok()) << c.what;
        EXPECT_TRUE(opened.error.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << opened.error.toStdString();
        EXPECT_FALSE(soundsLikeSqlite(opened.error)) << c.what << ": " << opened.error.toStdString();
        // The message must name the file's folder in native form, which the folder cases need
        // since the folder is what cannot be written.
        EXPECT_TRUE(opened.error.contains(QDir::toNativeSeparators(dir.path()))) << c.what;
        EXPECT_FALSE(QSqlDatabase::contains(Database::programConnectionName())) << c.what;
    }
}

// A read-only database file is refused, and the folder then holds only that file, with no -wal,
// -shm or journal left behind.
TEST(Database, AReadOnlyFileIsRefusedWithoutLeavingSideFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("veritabani.db"));
    QString error;
    ASSERT_TRUE(Database::create(path, &error)) << error.toStdString();
    OpenResult opened;
    {
        // ReadOnlyPath is confined to this block, so write access is restored before the checks
        // and before QTemporaryDir removes the folder.
        ReadOnlyPath readOnly(path);
        opened = Database::open(path);
    }
    EXPECT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error.startsWith(QStringLiteral("Veritabanı dosyasına yazılamıyor")))
        << opened.error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("veritabani.db")});
}

// max_page_count is set to the current page count, so any write that needs a new page fails as if
// the disk were full.
TEST(Database, AFullDiskIsReportedInTurkish)
{
    TestDatabase t;
    const int pages = t.scalar(QStringLiteral("PRAGMA page_count")).toInt();
    t.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    const auto insertBig = [&](QString* error) {
        QSqlQuery q(t.db());
        return karven::sql::exec(q, QStringLiteral("INSERT INTO Tablo1 (Alan1) VALUES (?)"),
                                 {QString(200000, QLatin1Char('x'))}, error);
    };
    QString error;
    EXPECT_FALSE(insertBig(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("Disk dolu"))) << error.toStdString();
    EXPECT_FALSE(soundsLikeSqlite(error)) << error.toStdString();
    // The same failure through transaction keeps the Turkish "Disk dolu" text instead of a generic
    // one, and nothing is stored.
    EXPECT_FALSE(Database::transaction(t.db(), insertBig, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Disk dolu"))) << error.toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM Tablo1")).toInt(), 0);
}

// Fills a file, shows quickCheck passes it and stays silent when stopped, then overwrites a data
// page and expects a Turkish damage message that points to the backup.
TEST(Database, TheQuickCheckFindsADamagedPageAndPointsToTheBackup)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("veritabani.db"));
    QString error;
    ASSERT_TRUE(Database::create(path, &error)) << error.toStdString();
    {
        const OpenResult opened = Database::open(path, QStringLiteral("doldur"));
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
        // 400 rows of 300 characters spread the table over many pages, so the pages near the end
        // of the file hold rows and not the schema.
        ASSERT_TRUE(Database::transaction(opened.db, [&](QString* e) {
            QSqlQuery q(opened.db);
            for (int i = 0; i < 400; ++i) {
                if (!karven::sql::exec(q, QStringLiteral("INSERT INTO Tablo1 (Alan1) VALUES (?)"),
                                       {QString(300, QLatin1Char('a' + i % 26))}, e))
                    return false;
            }
            return true;
        }));
    }
    // opened has gone out of scope before close, so Qt finds no object still using "doldur".
    Database::close(QStringLiteral("doldur"));
    EXPECT_EQ(Database::quickCheck(path), QString()) << "a sound file";
    {
        // Cancelled, as when the program ends while it runs: nothing found, and no failure in the log.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; });
        karven::QuickCheckStop stopped;
        // stop() is called before quickCheck starts, so the check is stopped from the outset and
        // must return an empty string with nothing logged.
        stopped.stop();
        const QString found = Database::quickCheck(path, &stopped);
        qInstallMessageHandler(previous);
        EXPECT_EQ(found, QString());
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
    }

    // A page of the table's rows, well past the schema, overwritten.
    const int pageSize = 4096;
    // This ASSERT checks that the file size is a whole number of 4096-byte pages, so the offset
    // below lands on a page boundary.
    ASSERT_EQ(QFileInfo(path).size() % pageSize, 0);
    // The third page from the end is filled with one repeated byte, which spoils table rows while
    // the schema pages near the front stay readable.
    overwrite(path, QFileInfo(path).size() - 3 * pageSize, QByteArray(pageSize, '\x5a'));
    {
        const OpenResult opened = Database::open(path, QStringLiteral("hasarli"));
        // Open only reads the schema, so it still succeeds on this file; the damage is left for
        // quickCheck to find.
        EXPECT_TRUE(opened.ok()) << "the schema still reads: " << opened.error.toStdString();
    }
    Database::close(QStringLiteral("hasarli"));
    const QString found = Database::quickCheck(path);
    EXPECT_TRUE(found.startsWith(QStringLiteral("Veritabanı dosyasında hasar bulundu"))) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("yedeğinizi"))) << found.toStdString();
    EXPECT_FALSE(soundsLikeSqlite(found)) << found.toStdString();
}

// A backup killed halfway leaves its hidden full-size copy behind, named as the file writer names its temporaries;
// the next backup into that folder removes it, and nothing else: not a copy that a running backup still writes, nor
// a file of the shop's that looks like one (".yedek-notlar", copies of the old six-letter form).
TEST(Database, ABackupRemovesTheCopiesKilledBackupsLeftAndNothingElse)
{
    // Builds a folder of names that match or nearly match the backup's temporary copies, plus a
    // directory, links and a held copy, then checks that a backup deletes only the unheld exact
    // matches.
    TestDatabase t;
    QTemporaryDir folder;
    QTemporaryDir outside;
    const QDir dir(folder.path());
    const auto write = [&](const QString& name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(QByteArray(64 * 1024, 'x'));
    };
    // The names that count as left over are ".yedek.yaziliyor-" followed by sixteen lowercase hex
    // digits, alone or with a -journal or -wal suffix.
    const QString copy = QStringLiteral(".yedek.yaziliyor-0123456789abcdef");
    const QString held = QStringLiteral(".yedek.yaziliyor-00000000000000ff");
    const QStringList left = {copy, copy + QStringLiteral("-journal"),
                              // the side file of a copy already gone
                              QStringLiteral(".yedek.yaziliyor-fedcba9876543210-wal")};
    // Each near miss is kept: uppercase hex, fifteen or seventeen digits, a trailing letter, a
    // character before the dot, no dot at all, and the older ".yedek-" forms.
    const QStringList kept = {held,
                              held + QStringLiteral("-journal"),
                              QStringLiteral(".yedek-notlar"),
                              QStringLiteral(".yedek-Ab3dE9"),
                              QStringLiteral(".yedek-Ab3dE9-journal"),
                              QStringLiteral(".yedek.yaziliyor-0123456789ABCDEF"),
                              QStringLiteral(".yedek.yaziliyor-0123456789abcde"),
                              QStringLiteral(".yedek.yaziliyor-0123456789abcdef0"),
                              QStringLiteral(".yedek.yaziliyor-0123456789abcdefx-wal"),
                              QStringLiteral("a.yedek.yaziliyor-0123456789abcdef"),
                              QStringLiteral("yedek.yaziliyor-0123456789abcdef"),
                              QStringLiteral("yedek05.12.2026.db"),
                              QStringLiteral(".yedek-XXXXXX.db")};
    for (const QString& name : left + kept)
        write(name);
    // A directory and two symbolic links (one to a real file outside, one to nothing) carry
    // matching names and must all survive, and the linked file must too.
    ASSERT_TRUE(dir.mkdir(QStringLiteral(".yedek.yaziliyor-000000000000d001")));
    const QString linked = QDir(outside.path()).filePath(QStringLiteral("baska.db"));
    QFile(linked).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(linked, dir.filePath(QStringLiteral(".yedek.yaziliyor-00000000000011c1"))));
    ASSERT_TRUE(QFile::link(QDir(outside.path()).filePath(QStringLiteral("yok.db")),
                            dir.filePath(QStringLiteral(".yedek.yaziliyor-00000000000011c2"))));
    // Another backup writes this copy now: it holds it as a backup holds its copy.
    const int running = ::open(QFile::encodeName(dir.filePath(held)).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_TRUE(karven::holdFile(running));

    QString error;
    ASSERT_TRUE(Database::backup(t.db(), dir.filePath(QStringLiteral("yedek.db")), &error)) << error.toStdString();

    QStringList expected = kept;
    expected << QStringLiteral(".yedek.yaziliyor-000000000000d001")
             << QStringLiteral(".yedek.yaziliyor-00000000000011c1")
             << QStringLiteral(".yedek.yaziliyor-00000000000011c2") << QStringLiteral("yedek.db");
    expected.sort();
    // Hidden is passed because every test name starting with a dot would otherwise be left out.
    // The lists are compared as joined strings so a failure prints both folders whole.
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
                  .join(u' ')
                  .toStdString(),
              expected.join(u' ').toStdString());
    EXPECT_TRUE(QFileInfo::exists(linked));
    EXPECT_EQ(QFileInfo(dir.filePath(held)).size(), 64 * 1024);
    // The new backup must give no read or write access to group or others.
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("yedek.db"))).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    // Once that backup is gone its copy is left over too, and the next backup removes it with its journal.
    ::close(running);
    ASSERT_TRUE(Database::backup(t.db(), dir.filePath(QStringLiteral("yedek.db")), &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(held)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(held + QStringLiteral("-journal"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral(".yedek-notlar"))));
}
