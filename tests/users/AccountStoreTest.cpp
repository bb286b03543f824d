/*
 * Tests the account store beneath the settings window. It covers the slot, type and value-name
 * tables, what a session's type text allows, and the hash cost each store uses. It also checks
 * what reaches the settings file and how names, passwords and answers are compared. FileWrites
 * watches the settings file's folder with inotify to count how many times a store call rewrites
 * the file. The last test damages a stored password by hand to show the slot stays locked until
 * recovery sets a new one.
 */
#include "AccountFixture.h"

#include "users/logic/AccountRecovery.h"
#include "users/logic/Session.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

using namespace karven;
using karven::test::AccountTest;

TEST(AccountSlots, TypesValueNamesAndQuestionsInSlotOrder)
{
    EXPECT_EQ(accountTypeTexts(),
              QStringList({QStringLiteral("Yönetici"), QStringLiteral("Kasiyer 1"), QStringLiteral("Kasiyer 2"),
                           QStringLiteral("Kasiyer 3"), QStringLiteral("Kasiyer 4"), QStringLiteral("Kasiyer 5")}));
    // A value name is the slot's prefix plus the field name: slot 0 gives YKullaniciAdi, and slot
    // 3 gives K3Sifre.
    const QStringList prefixes{"Y", "K1", "K2", "K3", "K4", "K5"};
    for (int slot = 0; slot < kAccountSlotCount; ++slot) {
        const AccountValues& names = settings::accounts.at(slot);
        const QStringList expected{prefixes.at(slot) + "KullaniciAdi", prefixes.at(slot) + "Sifre",
                                   prefixes.at(slot) + "GuvenlikSorusu", prefixes.at(slot) + "GuvenlikCevabi"};
        EXPECT_EQ(QStringList({names.KullaniciAdi.name(), names.Sifre.name(), names.GuvenlikSorusu.name(),
                               names.GuvenlikCevabi.name()}),
                  expected);
        EXPECT_EQ(accountSlotOfType(accountTypeText(slot)), slot);
    }
    // Type texts match exactly: lower case or an empty text gives -1.
    EXPECT_EQ(accountSlotOfType(QStringLiteral("kasiyer 1")), -1);
    EXPECT_EQ(accountSlotOfType(QString()), -1);
    EXPECT_EQ(securityQuestions().size(), 6);
    EXPECT_EQ(securityQuestions().at(3), QStringLiteral("En Sevdiğin İlk Okul Arkadaşının Adı"));
}

TEST(AccountSession, TypeTextDecidesAccess)
{
    struct Case
    {
        const char* tipi;
        int cashier;
        bool mainWindow;
    };
    // An empty type text behaves like Yönetici (cashier number 0, main window allowed); a cashier
    // text gives its digit and no main window.
    for (const Case c :
         {Case{"", 0, true}, Case{"Yönetici", 0, true}, Case{"Kasiyer 1", 1, false}, Case{"Kasiyer 5", 5, false}}) {
        Session session{QStringLiteral("ayse"), QString::fromUtf8(c.tipi)};
        EXPECT_EQ(session.cashierNumber(), c.cashier) << c.tipi;
        EXPECT_EQ(session.mayUseMainWindow(), c.mainWindow) << c.tipi;
    }
    EXPECT_FALSE(Session{}.isSignedIn());
}

TEST_F(AccountTest, TheProgramsStoreHashesAtTheInteractiveCostAndTestsAtTheLowest)
{
    // The cost a hash was made with, as its text carries it: "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$…".
    using Cost = std::pair<unsigned long long, unsigned long long>; // KiB, passes
    // of puts a HashCost into the hash text's units: 64 MiB of memoryBytes, 67108864, becomes
    // 65536 KiB.
    const auto of = [](HashCost c) { return Cost(c.memoryBytes / 1024, c.passes); };
    const auto cost = [](int slot) {
        const QString hash = settings::accounts.at(slot).Sifre.value();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d+),t=(\\d+),p=1\\$")).match(hash);
        // A hash that does not fit the pattern gives Cost(), zero and zero, so the checks fail
        // instead of reading a wrong cost.
        return m.hasMatch() ? Cost(m.captured(1).toULongLong(), m.captured(2).toULongLong()) : Cost();
    };
    // A store made with no cost argument is the program's and hashes at the interactive cost; the
    // fixture's accounts uses the lowest cost.
    AccountStore program;
    ASSERT_TRUE(program.save(kAdministratorSlot, {QStringLiteral("patron"), QStringLiteral("parola"),
                                                  securityQuestions().first(), QStringLiteral("Pamuk")}));
    // libsodium's interactive limits: 64 MiB and 2 passes.
    EXPECT_EQ(cost(kAdministratorSlot), Cost(65536, 2));
    EXPECT_EQ(cost(kAdministratorSlot), of(HashCost::interactive()));
    ASSERT_TRUE(program.setPassword(kAdministratorSlot, QStringLiteral("yeni")));
    EXPECT_EQ(cost(kAdministratorSlot), Cost(65536, 2));

    store(1, QStringLiteral("kasa"), QStringLiteral("kasa-parola"));
    EXPECT_EQ(cost(1), of(HashCost::lowest()));
    // Checking needs no cost of its own: each store checks the other's hashes.
    EXPECT_TRUE(accounts.passwordMatches(kAdministratorSlot, QStringLiteral("yeni")));
    EXPECT_TRUE(program.passwordMatches(1, QStringLiteral("kasa-parola")));
}

TEST_F(AccountTest, SavedPasswordsAndAnswersNeverAppearInTheFile)
{
    store(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("Gizli-Parola-42"), 2,
          QStringLiteral("Karabas"));
    store(3, QStringLiteral("ayse"), QStringLiteral("kasa3-sifre"), 5, QStringLiteral("  Fenerbahce "));

    const QByteArray file = settingsFile();
    // Neither the passwords nor the answers appear, in their own case or lower-cased; only
    // argon2id hash texts and the plain user name do.
    for (const char* secret : {"Gizli-Parola-42", "Karabas", "karabas", "kasa3-sifre", "Fenerbahce", "fenerbahce"})
        EXPECT_FALSE(file.contains(secret)) << secret;
    EXPECT_TRUE(file.contains("$argon2id$"));
    EXPECT_TRUE(file.contains("patron"));

    // The value names are those of the account store; only the administrator keeps a type value.
    SettingsStore settings;
    EXPECT_TRUE(settings.value(QStringLiteral("YSifre")).startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(settings.value(QStringLiteral("K3GuvenlikCevabi")).startsWith(QStringLiteral("$argon2id$")));
    EXPECT_EQ(settings.value(QStringLiteral("YKullaniciAdi")), QStringLiteral("patron"));
    EXPECT_EQ(settings.value(QStringLiteral("YKullaniciTipi")), QStringLiteral("Yönetici"));
    EXPECT_EQ(settings.value(QStringLiteral("K3GuvenlikSorusu")), securityQuestions().at(5));
    EXPECT_FALSE(settings.contains(QStringLiteral("K3KullaniciTipi")));

    // Salted: the same password twice gives two different hashes.
    store(4, QStringLiteral("veli"), QStringLiteral("kasa3-sifre"));
    // Slots 3 and 4 now hold the same password, kasa3-sifre, yet their hashes differ.
    EXPECT_NE(settings.value(QStringLiteral("K3Sifre")), settings.value(QStringLiteral("K4Sifre")));

    EXPECT_TRUE(accounts.passwordMatches(kAdministratorSlot, QStringLiteral("Gizli-Parola-42")));
    // Passwords are compared with case, and a slot's hash never accepts another slot's password.
    EXPECT_FALSE(accounts.passwordMatches(kAdministratorSlot, QStringLiteral("gizli-parola-42")));
    EXPECT_FALSE(accounts.passwordMatches(3, QStringLiteral("Gizli-Parola-42")));
}

TEST_F(AccountTest, ValueNamesMatchWithoutRegardToCase)
{
    SettingsStore settings;
    // Written under a lower-case name, the value is still read as slot 2's user name; saving over
    // it leaves a single value of that name, whatever its case, not two.
    settings.setValue(QStringLiteral("k2kullaniciadi"), QStringLiteral("mehmet"));
    EXPECT_EQ(accounts.userName(2), QStringLiteral("mehmet"));
    store(2, QStringLiteral("mehmet2"), QStringLiteral("p"));
    EXPECT_EQ(settings.names().filter(QStringLiteral("K2KullaniciAdi"), Qt::CaseInsensitive).size(), 1);
    EXPECT_EQ(accounts.userName(2), QStringLiteral("mehmet2"));
}

TEST_F(AccountTest, AnAccountExistsWhenItHasANameOrAPassword)
{
    SettingsStore settings;
    settings.setValue(QStringLiteral("YGuvenlikSorusu"), securityQuestions().at(0));
    settings.setValue(QStringLiteral("YGuvenlikCevabi"), QStringLiteral("x"));
    EXPECT_FALSE(accounts.anyExists());

    // Any text in the password value makes the slot exist, even text that is not a usable hash.
    settings.setValue(QStringLiteral("K5Sifre"), QStringLiteral("$argon2id$whatever"));
    EXPECT_TRUE(accounts.exists(5));
    EXPECT_TRUE(accounts.anyExists());
    // A value that is not one of our hashes never verifies.
    EXPECT_FALSE(accounts.passwordMatches(5, QStringLiteral("$argon2id$whatever")));
}

TEST_F(AccountTest, AnswersCompareTrimmedAndTurkishLowerCased)
{
    const QString question = securityQuestions().at(1);
    // The stored answer has spaces at both ends and the upper-case Turkish dotted and dotless I.
    store(1, QStringLiteral("ali"), QStringLiteral("p"), 1, QStringLiteral("  IŞIK İNCİ "));

    struct Case
    {
        const char* answer;
        bool matches;
    };
    for (const Case c : {Case{"ışık inci", true}, Case{"IŞIK İNCİ", true}, Case{"Işık İnci\t", true},
                         Case{"isik inci", false}, Case{"ışık  inci", false}, Case{"ışık", false}})
        EXPECT_EQ(accounts.answerMatches(1, question, QString::fromUtf8(c.answer)), c.matches) << c.answer;

    // The question itself must be the stored one, exactly.
    EXPECT_FALSE(accounts.answerMatches(1, securityQuestions().at(0), QStringLiteral("ışık inci")));
    // Slot 2 holds no account, so the right question and answer still fail for it.
    EXPECT_FALSE(accounts.answerMatches(2, question, QStringLiteral("ışık inci")));
}

TEST_F(AccountTest, RemovalLeavesTheAdministratorTypeValue)
{
    store(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("p"));
    // Removal clears the four account values but keeps YKullaniciTipi, which anyExists does not
    // count.
    accounts.remove(kAdministratorSlot);
    SettingsStore settings;
    for (const char* name : {"YKullaniciAdi", "YSifre", "YGuvenlikSorusu", "YGuvenlikCevabi"})
        EXPECT_FALSE(settings.contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(settings.value(QStringLiteral("YKullaniciTipi")), QStringLiteral("Yönetici"));
    EXPECT_FALSE(accounts.anyExists());
}

namespace {

// Counts how often one file is written: replaced whole by a rename (QSaveFile), or changed in place, which
// counts as many writes (-1 stands for "in place").
class FileWrites
{
public:
    // Watches the file's folder rather than the file itself, because a rename onto the path swaps
    // the file, and IN_MOVED_TO is reported on the folder under the new name. Only the file name
    // is kept, to pick this file's events out of the folder's.
    explicit FileWrites(const QString& path) : m_name(QFileInfo(path).fileName().toLocal8Bit())
    {
        // Non-blocking, so once the queue is empty the read in take returns at once instead of
        // waiting.
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), IN_MOVED_TO | IN_MODIFY);
    }
    ~FileWrites() { close(m_fd); }

    // The writes since the last call.
    int take()
    {
        int replaced = 0;
        bool inPlace = false;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // Events for other files in the folder are skipped; event->len is zero when an
                // event carries no name.
                if (event->len > 0 && m_name == event->name) {
                    replaced += (event->mask & IN_MOVED_TO) ? 1 : 0;
                    inPlace = inPlace || (event->mask & IN_MODIFY);
                }
                // Each event is a fixed header followed by len bytes of name, so the next event
                // starts that far on.
                p += sizeof(inotify_event) + event->len;
            }
        }
        // Any in-place change wins: one rename and one modify give -1, while two renames and no
        // modify give 2.
        return inPlace ? -1 : replaced;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
};

} // namespace

TEST_F(AccountTest, AnAccountIsStoredInOneRewriteOfTheFile)
{
    // A kill between two writes must never leave a password without its question and answer.
    store(1, QStringLiteral("kasa1"), QStringLiteral("p"));
    // The watch starts after slot 1 is stored, so only the writes of the three calls below are
    // counted.
    FileWrites writes(SettingsStore().filePath());
    store(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("Gizli-Parola-42"));
    // Each save, password change and removal is one whole replacement with no in-place change.
    EXPECT_EQ(writes.take(), 1);
    ASSERT_TRUE(accounts.setPassword(kAdministratorSlot, QStringLiteral("yeni")));
    EXPECT_EQ(writes.take(), 1);
    ASSERT_TRUE(accounts.remove(1));
    EXPECT_EQ(writes.take(), 1);
    EXPECT_FALSE(accounts.exists(1));
    EXPECT_EQ(accounts.userName(kAdministratorSlot), QStringLiteral("patron"));
}

TEST_F(AccountTest, ASlotWithANameButNoValidPasswordIsLocked)
{
    const QString question = securityQuestions().at(0);
    struct Case
    {
        const char* what;
        const char* stored; // nullptr: the password line is gone
    };
    // The password value is deleted, emptied, cut down to a hash header with no salt or hash, or
    // set to the plain text 1234.
    const Case cases[] = {{"line deleted", nullptr},
                          {"empty", ""},
                          {"cut short", "$argon2id$v=19$m=65536,t=2,p=1$"},
                          {"typed in by hand", "1234"}};
    for (const Case& c : cases) {
        store(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("eski"), 0, QStringLiteral("Pamuk"));
        const Setting& password = settings::accounts.at(kAdministratorSlot).Sifre;
        ASSERT_TRUE(c.stored ? password.set(QString::fromLatin1(c.stored)) : password.remove());

        // Nothing verifies, not even 1234 against a stored 1234, nor the old password eski.
        for (const char* typed : {"", "1234", "eski"})
            EXPECT_FALSE(accounts.passwordMatches(kAdministratorSlot, QString::fromLatin1(typed)))
                << c.what << " / " << typed;
        SignIn signIn(accounts, flags);
        // A sign-in with the right name and an empty password is refused as well.
        EXPECT_EQ(signIn.attempt(kAdministratorSlot, QStringLiteral("patron"), QString()).status,
                  SignInResult::Status::Refused)
            << c.what;
        EXPECT_TRUE(signIn.prepareStartup()) << c.what << ": the account still asks for a sign-in";

        // The forgotten-password window can still give it a password.
        AccountRecovery recovery(accounts);
        // The stored answer Pamuk matches pamuk, so recovery sets yeni and the next sign-in
        // succeeds.
        EXPECT_EQ(recovery.setNewPassword(kAdministratorSlot, question, QStringLiteral("pamuk"), "yeni", "yeni").status,
                  RecoveryResult::Status::PasswordSet)
            << c.what;
        EXPECT_TRUE(signIn.attempt(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("yeni")).signedIn())
            << c.what;
    }
}
