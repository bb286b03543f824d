/*
 * Drives the start-up sign-in made by StartupSignIn::begin over two shown widgets, mainWindow and
 * saleScreen, and records the StartupOutcome handed to its callback. In the shown cases begin
 * opens a TformSifreGirisi, or reports an outcome at once and returns null, or first asks about a
 * missing administrator and may open the password settings window, after which the sign-in window
 * appears. Tests follow which of the two widgets is enabled, the messages the scripted prompt
 * records, how cashier flags change and when the window frees itself. They also cover the
 * forgotten-password window reached through Label3 and the customer display question asked only
 * with two screens.
 */
#include "AccountFixture.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"

#include "platform/ScreenMetrics.h"
#include "users/UnitSifreGiris.h"

#include <QLabel>

#include <optional>

using namespace karven;
using namespace karven::test;
using Kind = StartupOutcome::Kind;

namespace {

// The start-up sign-in over stand-ins for the main window and the sale screen.
class SignInWindowTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // The static keeps the stored file bytes across tests, so the three accounts are stored
        // only by the first test and copied back afterwards.
        static QByteArray prepared;
        if (prepared.isEmpty()) {
            store(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("patron-parola"));
            // Cashier 1 gets question 3 with answer "Deniz", which the forgotten-password tests
            // answer; slots 3 to 5 stay empty.
            store(1, QStringLiteral("kasa1"), QStringLiteral("kasa1-parola"), 3, QStringLiteral("Deniz"));
            store(2, QStringLiteral("kasa2"), QStringLiteral("kasa2-parola"));
            prepared = settingsFile();
        } else {
            QFile file(SettingsStore().filePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(prepared);
        }
        // Both are shown so the tests can see begin disable them and a sign-in enable one or both
        // again.
        mainWindow.show();
        saleScreen.show();
    }

    void TearDown() override
    {
        delete form;
        flushDeletes();
    }

    void begin()
    {
        // The callback copies the outcome, so an empty optional means the sign-in has not ended
        // yet.
        form = StartupSignIn::begin(accounts, flags, &mainWindow, &saleScreen,
                                    [this](const StartupOutcome& o) { outcome = o; });
    }

    void signIn(int slot, const QString& name, const QString& password)
    {
        // Chooses the type, types name and password and presses BitBtn1; callers then read
        // outcome, the prompt texts and the flags.
        choose(part<QComboBox>(form, "Combotur"), slot);
        type(form, "tkAdi", name);
        type(form, "tsifre", password);
        click(form, "BitBtn1");
    }

    QWidget mainWindow;
    QWidget saleScreen;
    QPointer<TformSifreGirisi> form;
    std::optional<StartupOutcome> outcome;
};

} // namespace

TEST_F(SignInWindowTest, NoAccountNoWindowBothWindowsStayEnabled)
{
    // With every slot emptied nothing needs signing in: begin opens no window, reports
    // NobodyNeeded at once and leaves both widgets enabled.
    for (int slot = 0; slot < kAccountSlotCount; ++slot)
        accounts.remove(slot);
    begin();
    EXPECT_EQ(form, nullptr);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, Kind::NobodyNeeded);
    EXPECT_FALSE(outcome->session.isSignedIn());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(saleScreen.isEnabled());
}

TEST_F(SignInWindowTest, TheWindowAsItOpens)
{
    begin();
    ASSERT_NE(form, nullptr);
    // No outcome yet: the window waits for input while both widgets are disabled under it.
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_FALSE(saleScreen.isEnabled());
    EXPECT_EQ(form->size(), QSize(495, 351));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));

    auto* types = part<QComboBox>(form, "Combotur");
    EXPECT_EQ(types->count(), 6);
    // Index -1 means no type is chosen when the window opens.
    EXPECT_EQ(types->currentIndex(), -1);
    EXPECT_EQ(part<QLineEdit>(form, "tsifre")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(part<QLabel>(form, "Label4")->text(), QStringLiteral("GİRİŞ"));
    EXPECT_EQ(part<QLabel>(form, "Label3")->text(), QStringLiteral("Şifreni mi unuttun?"));
    EXPECT_EQ(part<QPushButton>(form, "BitBtn1")->text(), QStringLiteral("Giriş"));
    EXPECT_TRUE(part<QPushButton>(form, "BitBtn1")->isDefault());
    EXPECT_EQ(part<QPushButton>(form, "BitBtn2")->text(), QStringLiteral("İptal"));
    EXPECT_EQ(part<QPushButton>(form, "BitBtn3")->text(), QStringLiteral("Klavye"));
    for (const char* name : {"Label1", "Label2", "Label5", "Image1", "Image2"})
        part<QLabel>(form, name);

    // Choosing a type puts its stored name in the box; a slot without an account empties it.
    choose(types, 2);
    EXPECT_EQ(part<QLineEdit>(form, "tkAdi")->text(), QStringLiteral("kasa2"));
    choose(types, 4);
    // Slot 4 holds no account in this fixture, so the name box is emptied.
    EXPECT_EQ(part<QLineEdit>(form, "tkAdi")->text(), QString());
}

TEST_F(SignInWindowTest, SignInCases)
{
    // kind left empty means the window must stay open; shown lists the prompt texts expected; tipi
    // is the session type; mainEnabled is whether mainWindow ends enabled, which in this table
    // only the administrator case gets.
    struct Case
    {
        const char* what;
        int slot;
        QString name;
        QString password;
        bool preFlagged;
        QStringList shown;
        std::optional<Kind> kind;
        QString tipi;
        bool mainEnabled;
    };
    const QString wrong = QStringLiteral("Yanlış Şifre ! ");
    const std::vector<Case> cases{
        {"administrator", 0, "patron", "patron-parola", false, {}, Kind::SignedIn, "Yönetici", true},
        {"cashier 1", 1, "kasa1", "kasa1-parola", false, {}, Kind::SignedIn, "Kasiyer 1", false},
        {"administrator, wrong", 0, "patron", "kasa1-parola", false, {wrong}, std::nullopt, {}, false},
        {"cashier 2, wrong", 2, "kasa2", "kasa2", false, {wrong}, std::nullopt, {}, false},
        {"cashier 1 already signed in",
         1,
         "kasa1",
         "kasa1-parola",
         true,
         {SignIn::cashierActiveMessage(1)},
         std::nullopt,
         {},
         false},
        {"empty name", 0, "", "patron-parola", false, {"Kullanıcı Adı Boş Olamaz"}, std::nullopt, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        ASSERT_NE(form, nullptr);
        flags.flags.at(1) = c.preFlagged; // as if another till had signed this cashier in since the start
        signIn(c.slot, c.name, c.password);

        // Successful sign-ins show nothing, so their shown list is empty.
        EXPECT_EQ(testPrompt().texts(), c.shown);
        testPrompt().clear();
        EXPECT_EQ(outcome.has_value(), c.kind.has_value());
        if (c.kind) {
            EXPECT_EQ(outcome->kind, *c.kind);
            EXPECT_EQ(outcome->session.kullaniciAdi, c.name);
            EXPECT_EQ(outcome->session.kullaniciTipi, c.tipi);
            EXPECT_FALSE(outcome->openCustomerDisplay);
            // Any successful sign-in in this table enables saleScreen; only the administrator also
            // enables mainWindow.
            EXPECT_TRUE(saleScreen.isEnabled());
            flushDeletes();
            EXPECT_EQ(form, nullptr) << "the window frees itself";
        } else {
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(part<QLineEdit>(form, "tkAdi")->text(), c.name) << "the boxes keep their text";
            // A refusal keeps saleScreen disabled under the still open window.
            EXPECT_FALSE(saleScreen.isEnabled());
        }
        EXPECT_EQ(mainWindow.isEnabled(), c.mainEnabled);
        // A cashier's flag ends set when it signs in, and a flag set before stays set after its
        // refusal; any other case leaves it clear. For "cashier 2, wrong" tipi is empty and
        // preFlagged false, so flag 2 must be false.
        EXPECT_EQ(flags.flags.at(c.slot), c.tipi.startsWith("Kasiyer") || c.preFlagged);

        // Each case needs a fresh window, cleared flags and both widgets enabled again, because
        // begin disables the widgets and a refusal leaves them so; deleting a window that already
        // freed itself does nothing.
        delete form;
        outcome.reset();
        flags.flags.fill(false);
        mainWindow.setEnabled(true);
        saleScreen.setEnabled(true);
    }
}

TEST_F(SignInWindowTest, OneNameAndPasswordForTheAdministratorAndACashierTheChosenTypeDecides)
{
    // Slot 2 now holds the administrator's name and password, so the type chosen in the window
    // decides which account signs in.
    store(2, QStringLiteral("patron"), QStringLiteral("patron-parola"));
    begin();
    signIn(2, QStringLiteral("patron"), QStringLiteral("patron-parola"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->session.kullaniciTipi, QStringLiteral("Kasiyer 2"));
    EXPECT_TRUE(flags.flags.at(2));
    // Signed in as cashier 2, only the sale screen opens; mainWindow stays disabled.
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(saleScreen.isEnabled());
}

TEST_F(SignInWindowTest, EveryOtherCloseEndsTheProgramWithNobodySignedIn)
{
    // Three ways of closing the window: the window manager, BitBtn2 and Escape; each must end the
    // program in the same way.
    const std::vector<std::pair<const char*, std::function<void(TformSifreGirisi*)>>> closes{
        {"window manager", [](TformSifreGirisi* f) { f->close(); }},
        {"İptal", [](TformSifreGirisi* f) { click(f, "BitBtn2"); }},
        {"Esc", [](TformSifreGirisi* f) { QTest::keyClick(f, Qt::Key_Escape); }},
    };
    for (const auto& [what, close] : closes) {
        SCOPED_TRACE(what);
        begin();
        ASSERT_NE(form, nullptr);
        // Empty boxes would have matched any slot without an account in the old close processing.
        close(form);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->kind, Kind::EndProgram);
        EXPECT_FALSE(outcome->session.isSignedIn());
        // Both widgets stay disabled and no message is shown, since the outcome ends the program.
        EXPECT_FALSE(mainWindow.isEnabled());
        EXPECT_FALSE(saleScreen.isEnabled());
        EXPECT_TRUE(testPrompt().texts().isEmpty());
        flushDeletes();
        EXPECT_EQ(form, nullptr);
        outcome.reset();
    }
}

TEST_F(SignInWindowTest, ACashierLeftSignedInByACrashSignsInAfterARestart)
{
    flags.flags.at(1) = true;
    begin();
    EXPECT_FALSE(flags.flags.at(1)) << "flags are cleared at start";
    choose(part<QComboBox>(form, "Combotur"), 1);
    type(form, "tsifre", QStringLiteral("kasa1-parola"));
    QTest::keyClick(part<QLineEdit>(form, "tsifre"), Qt::Key_Return); // "Giriş" is the default button
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, Kind::SignedIn);
    EXPECT_TRUE(flags.flags.at(1));
}

TEST_F(SignInWindowTest, CustomerDisplayQuestionOnlyWithTwoMonitors)
{
    // Two screens make begin ask the customer display question after a successful sign-in; the
    // scripted prompt answers yes.
    ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768), QRect(1366, 0, 800, 600)});
    testPrompt().setNextAnswer(true);
    begin();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    signIn(0, QStringLiteral("patron"), QStringLiteral("patron-parola"));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->openCustomerDisplay);
    // Once the question is answered the till has the keyboard, not whatever lay under the boxes.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&saleScreen));
    ASSERT_EQ(testPrompt().shown().size(), 1);
    EXPECT_EQ(testPrompt().shown().at(0).kind, ScriptedPrompt::Kind::Question);
    EXPECT_EQ(testPrompt().shown().at(0).title, QStringLiteral("KARVEN"));
    EXPECT_EQ(testPrompt().shown().at(0).text, StartupSignIn::customerDisplayQuestion());

    outcome.reset();
    testPrompt().clear();
    testPrompt().setNextAnswer(false);
    // The answer "no" leaves openCustomerDisplay false for a cashier as well.
    begin();
    signIn(1, QStringLiteral("kasa1"), QStringLiteral("kasa1-parola"));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->openCustomerDisplay);

    outcome.reset();
    testPrompt().clear();
    // With a single screen the question is never asked, so the prompt records nothing.
    ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
    begin();
    signIn(2, QStringLiteral("kasa2"), QStringLiteral("kasa2-parola"));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(testPrompt().shown().isEmpty());
}

TEST_F(SignInWindowTest, CashiersWithoutAnAdministratorAreOfferedTheAdministratorFirst)
{
    // A settings file of an earlier version: two cashiers, no administrator.
    ASSERT_TRUE(accounts.remove(kAdministratorSlot));
    // The same question text is expected at every start while no administrator exists.
    const auto question = [] { return QStringList{StartupSignIn::administratorMissingQuestion()}; };

    // "Evet": the password settings window with "Yönetici" chosen, both windows kept disabled under it.
    testPrompt().setNextAnswer(true);
    begin();
    // Answering "Evet" opens no sign-in window yet; the password settings window comes first,
    // found by its object name.
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(testPrompt().texts(), question());
    EXPECT_EQ(testPrompt().shown().at(0).kind, ScriptedPrompt::Kind::Question);
    testPrompt().clear();
    QWidget* settingsWindow = topLevel("formSifreDegisimi");
    ASSERT_NE(settingsWindow, nullptr);
    // The settings window opens with the administrator slot chosen and the name box focused.
    EXPECT_EQ(part<QComboBox>(settingsWindow, "Combotur")->currentIndex(), kAdministratorSlot);
    EXPECT_EQ(settingsWindow->focusWidget(), part<QLineEdit>(settingsWindow, "tkAdi"));
    EXPECT_EQ(topLevel("formSifreGirisi"), nullptr);
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_FALSE(saleScreen.isEnabled());
    type(settingsWindow, "tkAdi", QStringLiteral("patron"));
    type(settingsWindow, "ysifre", QStringLiteral("yeni-patron"));
    type(settingsWindow, "ysifred", QStringLiteral("yeni-patron"));
    choose(part<QComboBox>(settingsWindow, "Gsorusu"), 1);
    type(settingsWindow, "Gcevabi", QStringLiteral("Çalıkuşu"));
    click(settingsWindow, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Yeni Yönetici Şifre Kaydedildi. ")});
    testPrompt().clear();
    EXPECT_FALSE(mainWindow.isEnabled()) << "closing the window unlocks nothing before the sign-in";
    flushDeletes();

    // Then the sign-in, where the owner now reaches the back office.
    form = qobject_cast<TformSifreGirisi*>(topLevel("formSifreGirisi"));
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(mainWindow.isEnabled());
    signIn(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("yeni-patron"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->session.kullaniciTipi, QStringLiteral("Yönetici"));
    // The administrator's sign-in enables both widgets.
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(saleScreen.isEnabled());
    flushDeletes();

    // With the administrator there, the next start asks nothing.
    outcome.reset();
    begin();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(testPrompt().texts().isEmpty());
    delete form;
    flushDeletes();

    // "Hayır", or the window closed unsaved: the sign-in follows and a cashier still sells.
    ASSERT_TRUE(accounts.remove(kAdministratorSlot));
    // false answers "Hayır"; true answers "Evet" and then closes the settings window unsaved with
    // BitBtn2, after which the sign-in window is looked up.
    for (const bool evet : {false, true}) {
        SCOPED_TRACE(evet ? "Evet, then Kapat" : "Hayır");
        outcome.reset();
        mainWindow.setEnabled(true);
        saleScreen.setEnabled(true);
        testPrompt().setNextAnswer(evet);
        begin();
        if (evet) {
            EXPECT_EQ(form, nullptr);
            ASSERT_NE(topLevel("formSifreDegisimi"), nullptr);
            click(topLevel("formSifreDegisimi"), "BitBtn2");
            flushDeletes();
            form = qobject_cast<TformSifreGirisi*>(topLevel("formSifreGirisi"));
        }
        ASSERT_NE(form, nullptr);
        // The question is asked on every pass, since no administrator is stored.
        EXPECT_EQ(testPrompt().texts(), question());
        testPrompt().clear();
        signIn(1, QStringLiteral("kasa1"), QStringLiteral("kasa1-parola"));
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->session.kullaniciTipi, QStringLiteral("Kasiyer 1"));
        // The cashier can still sell, but mainWindow stays disabled.
        EXPECT_FALSE(mainWindow.isEnabled());
        EXPECT_TRUE(saleScreen.isEnabled());
        flushDeletes();
        // Clears the flag kasa1's sign-in set, so the next pass starts as this one did.
        flags.flags.fill(false);
    }
    EXPECT_FALSE(accounts.exists(kAdministratorSlot));
}

TEST_F(SignInWindowTest, ForgottenPasswordThroughTheWindows)
{
    begin();
    // Clicking Label3 opens the forgotten-password window by its object name.
    QTest::mouseClick(part<QLabel>(form, "Label3"), Qt::LeftButton);
    QWidget* recovery = topLevel("FormSifremiUnuttum");
    ASSERT_NE(recovery, nullptr);
    EXPECT_FALSE(form->isEnabled()) << "the sign-in window waits while it is open";
    EXPECT_EQ(recovery->windowTitle(), QStringLiteral("Şifremi Unuttum"));
    EXPECT_EQ(recovery->size(), QSize(390, 287));
    // The new-password box is hidden until a right answer has been given.
    EXPECT_FALSE(part<QLineEdit>(recovery, "ysifre")->isVisible());

    // The empty-box messages, first missing box first.
    click(recovery, "BitBtn1");
    choose(part<QComboBox>(recovery, "Combotur"), 1);
    click(recovery, "BitBtn1");
    choose(part<QComboBox>(recovery, "Gsorusu"), 3);
    click(recovery, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(),
              QStringList({"Lütfen Önce Kullanıcı Türünü Seçiniz.", "Güvenlik Sorusunu Boş Geçemezsiniz.",
                           "Güvenlik Sorunun cevabı olmadan veremem, olmaz."}));
    testPrompt().clear();

    // A wrong answer says nothing and opens nothing.
    type(recovery, "Gcevabi", QStringLiteral("Kumsal"));
    click(recovery, "BitBtn1");
    EXPECT_TRUE(testPrompt().texts().isEmpty());
    EXPECT_FALSE(part<QLineEdit>(recovery, "ysifre")->isVisible());

    // Accepted for the stored "Deniz", so the answer check tolerates this leading space and this
    // capitalisation; nothing is shown, the new-password box appears.
    type(recovery, "Gcevabi", QStringLiteral(" DENİZ"));
    click(recovery, "BitBtn1");
    EXPECT_TRUE(testPrompt().texts().isEmpty());
    ASSERT_TRUE(part<QLineEdit>(recovery, "ysifre")->isVisible());
    type(recovery, "ysifre", QStringLiteral("yeni-parola"));
    type(recovery, "ysifred", QStringLiteral("yeni-parola"));
    click(recovery, "BitBtn1");
    ASSERT_EQ(testPrompt().texts().size(), 1);
    // The one message after saving does not repeat the new password.
    EXPECT_FALSE(testPrompt().texts().at(0).contains(QStringLiteral("parola")));
    EXPECT_FALSE(recovery->isVisible());
    // Closing the recovery window enables the sign-in window again.
    EXPECT_TRUE(form->isEnabled());
    testPrompt().clear();

    signIn(1, QStringLiteral("kasa1"), QStringLiteral("kasa1-parola"));
    // The old password no longer opens cashier 1; only the new one does.
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Yanlış Şifre ! ")});
    signIn(1, QStringLiteral("kasa1"), QStringLiteral("yeni-parola"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->session.kullaniciAdi, QStringLiteral("kasa1"));
}

// An account whose question or answer was lost from a damaged or hand-edited settings file cannot be recovered:
// the window says so, and why, as soon as the account is chosen, instead of doing nothing at every try.
TEST_F(SignInWindowTest, AnAccountWithoutAStoredQuestionIsToldSo)
{
    const QString told = QStringLiteral("Bu Kullanıcı İçin Kayıtlı Bir Güvenlik Sorusu ve Cevabı Bulunamadı. Şifre "
                                        "Buradan Yenilenemez, Lütfen Yöneticinize Başvurunuz.");
    // Bytes of the whole file, written back after each pass so only one key is missing at a time.
    const QByteArray whole = settingsFile();
    for (const char* lost : {"K1GuvenlikSorusu", "K1GuvenlikCevabi"}) {
        SCOPED_TRACE(lost);
        // Removes either cashier 1's stored question or its answer from the settings file.
        SettingsStore().remove(QString::fromLatin1(lost));
        begin();
        QTest::mouseClick(part<QLabel>(form, "Label3"), Qt::LeftButton);
        QWidget* recovery = topLevel("FormSifremiUnuttum");
        ASSERT_NE(recovery, nullptr);
        choose(part<QComboBox>(recovery, "Combotur"), 1);
        click(recovery, "BitBtn1");
        choose(part<QComboBox>(recovery, "Gsorusu"), 3);
        type(recovery, "Gcevabi", QStringLiteral("Deniz"));
        click(recovery, "BitBtn1");
        // The message appears twice: once when the account is chosen and BitBtn1 pressed, once
        // more after the question and answer are filled.
        EXPECT_EQ(testPrompt().texts(), QStringList({told, told}));
        EXPECT_FALSE(part<QLineEdit>(recovery, "ysifre")->isVisible());
        testPrompt().clear();

        // Another account of the same file is recovered as before.
        QTest::keyClick(part<QComboBox>(recovery, "Combotur"), Qt::Key_Home);
        choose(part<QComboBox>(recovery, "Combotur"), 0);
        // The administrator's question and answer are still stored, so no message appears.
        click(recovery, "BitBtn1");
        EXPECT_TRUE(testPrompt().texts().isEmpty());
        testPrompt().clear();
        click(recovery, "BitBtn2");
        delete form;
        flushDeletes();
        // Restores the whole file before the next lost key is removed.
        QFile file(SettingsStore().filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole);
    }
}
