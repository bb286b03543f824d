/*
 * Runs the sign-in window and the start-up flow around it. "Giriş" hands the chosen account type's
 * index, the user name and the password to SignIn; a refusal shows its message, and a success
 * stores the session, accepts and emits signedIn. Every other way of closing goes through reject,
 * which emits cancelled at most once, guarded by m_finished. StartupSignIn prepares the flags and
 * disables the windows; it may first take a detour through the password settings window when the
 * administrator account is missing. It then shows an unparented sign-in window whose two signals
 * re-enable windows and report a StartupOutcome through done. The forgotten-password window opens
 * from the grey label through the event filter, and m_formSifremiUnuttum keeps only one open at a
 * time.
 */
#include "users/UnitSifreGiris.h"

#include "platform/ExternalProgram.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "users/UnitSifreDegisimi.h"
#include "users/UnitSifreWidgets.h"
#include "users/UnitSifremiUnuttum.h"
#include "users/logic/AccountStore.h"
#include "users/logic/SignIn.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace karven {

TformSifreGirisi::TformSifreGirisi(AccountStore& accounts, CashierFlags& flags, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_accounts(accounts),
      m_flags(flags)
{
    setObjectName(QStringLiteral("formSifreGirisi"));
    setWindowTitle(QStringLiteral(" Şifre Girişi"));
    setFixedSize(495, 351);

    Image2 = accountWindowPicture(this, QStringLiteral("Image2"), QRect(0, 0, 495, 351), AccountPicture::Background);
    Image1 = accountWindowPicture(this, QStringLiteral("Image1"), QRect(375, 12, 108, 60), AccountPicture::Logo);

    Label4 = accountLabel(this, QStringLiteral("Label4"), QStringLiteral("GİRİŞ"), QRect(40, 18, 300, 48));
    Label4->setFont(arialFont(28, true));

    Label5 = accountLabel(this, QStringLiteral("Label5"), QStringLiteral("Kullanıcı Türü :"), QRect(40, 90, 150, 28));
    Combotur = new QComboBox(this);
    Combotur->setObjectName(QStringLiteral("Combotur"));
    Combotur->setFont(arialFont(16));
    Combotur->setGeometry(200, 86, 250, 34);

    Label1 = accountLabel(this, QStringLiteral("Label1"), QStringLiteral("Kullanıcı Adı :"), QRect(40, 135, 150, 28));
    tkAdi = accountLineEdit(this, QStringLiteral("tkAdi"), QRect(200, 134, 250, 30), false);
    Label2 = accountLabel(this, QStringLiteral("Label2"), QStringLiteral("Şifre :"), QRect(40, 177, 150, 28));
    tsifre = accountLineEdit(this, QStringLiteral("tsifre"), QRect(200, 176, 250, 30), true);

    Label3 =
        accountLabel(this, QStringLiteral("Label3"), QStringLiteral("Şifreni mi unuttun?"), QRect(200, 212, 200, 22));
    Label3->setStyleSheet(QStringLiteral("color: grey;"));
    Label3->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the label's mouse events are watched in eventFilter
    // instead.
    Label3->installEventFilter(this);

    BitBtn2 = accountButton(this, QStringLiteral("BitBtn2"), QStringLiteral("İptal"), QRect(40, 262, 130, 52));
    BitBtn1 = accountButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Giriş"), QRect(185, 262, 130, 52));
    BitBtn3 = accountButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Klavye"), QRect(330, 262, 120, 52));
    // Being the default button makes Enter in any box trigger "Giriş".
    BitBtn1->setDefault(true);

    setTabOrder(Combotur, tkAdi);
    setTabOrder(tkAdi, tsifre);
    setTabOrder(tsifre, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    setTabOrder(BitBtn1, BitBtn3);

    // activated is emitted only for a choice the user makes, so the setCurrentIndex calls in
    // FormCreate do not fill in a user name.
    connectGuarded(Combotur, &QComboBox::activated, this, [this] { ComboturChange(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });

    FormCreate();
    centreOnScreen(this);
    keepTextsFitted(this);
}

TformSifreGirisi::~TformSifreGirisi()
{
    // The forgotten-password window has no parent and is not destroyed with this one. The QPointer
    // is null once that window has deleted itself on close, and deleting null does nothing.
    delete m_formSifremiUnuttum;
}

void TformSifreGirisi::FormCreate()
{
    Combotur->addItems(accountTypeTexts());
    // Index -1 starts with no account type chosen, so the user name stays empty until one is
    // picked.
    Combotur->setCurrentIndex(-1);
}

void TformSifreGirisi::ComboturChange()
{
    // The combo index is used directly as the account slot.
    tkAdi->setText(m_accounts.userName(Combotur->currentIndex()));
    tsifre->setFocus();
}

void TformSifreGirisi::BitBtn1Click()
{
    const SignInResult result =
        SignIn(m_accounts, m_flags).attempt(Combotur->currentIndex(), tkAdi->text(), tsifre->text());
    switch (result.status) {
    case SignInResult::Status::NothingChosen:
        // With no type chosen, nothing is shown and the window stays open.
        return;
    case SignInResult::Status::Refused:
        prompt().information(result.message, this);
        if (result.focusUserName)
            tkAdi->setFocus();
        return;
    case SignInResult::Status::SignedIn:
        // m_finished is set before accept so that no later reject can also emit cancelled. accept
        // hides the window before signedIn reaches the start-up handler.
        m_session = result.session;
        m_finished = true;
        accept();
        emit signedIn(m_session);
        return;
    }
}

void TformSifreGirisi::BitBtn2Click()
{
    // "İptal" takes the same path as Esc and the window manager's close.
    reject();
}

void TformSifreGirisi::reject()
{
    // Every close but a verified "Giriş" ends the program; the window manager's close comes here too.
    if (!m_finished) {
        // reject can arrive several times (Esc, the close box, "İptal"), but only the first one
        // emits cancelled.
        m_finished = true;
        QDialog::reject();
        emit cancelled();
    }
}

void TformSifreGirisi::BitBtn3Click()
{
    ExternalProgram::startOnScreenKeyboard();
}

void TformSifreGirisi::Label3Click()
{
    // A forgotten-password window that is already open is brought to the front instead of opening
    // a second one.
    if (m_formSifremiUnuttum) {
        m_formSifremiUnuttum->raise();
        return;
    }
    m_formSifremiUnuttum = new TFormSifremiUnuttum(m_accounts, this);
    m_formSifremiUnuttum->show();
}

bool TformSifreGirisi::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release counts. Clicks are ignored while this window is disabled, and
    // returning true keeps the label from handling the event itself.
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && isEnabled()) {
        guarded([this] { Label3Click(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString StartupSignIn::customerDisplayQuestion()
{
    return QStringLiteral("İKİNCİ EKRAN ALGILANDI BİLGİLENDİRME REKLAM SAYFASINI AKTİF ETMEK İSTERMİSİNİZ ?");
}

QString StartupSignIn::administratorMissingQuestion()
{
    return QStringLiteral("Yönetici hesabı bulunmamaktadır: Yönetici olmadan ana ekrana (ürünler, raporlar, ayarlar) "
                          "kimse giremez. Yönetici hesabını şimdi oluşturmak ister misiniz?");
}

TformSifreGirisi* StartupSignIn::begin(AccountStore& accounts, CashierFlags& flags, QWidget* mainWindow,
                                       QWidget* saleScreen, const Done& done)
{
    // When preparation reports that nobody needs to sign in, done gets a default outcome
    // (NobodyNeeded) and no window is disabled.
    if (!SignIn(accounts, flags).prepareStartup()) {
        done(StartupOutcome{});
        return nullptr;
    }
    if (saleScreen)
        saleScreen->setEnabled(false);
    if (mainWindow)
        mainWindow->setEnabled(false);

    // The question is asked only when the administrator slot is empty.
    if (!accounts.exists(kAdministratorSlot) && prompt().question(administratorMissingQuestion())) {
        // QPointers turn null if a window is destroyed before the settings window closes, and
        // showSignIn checks each one before use.
        const QPointer<QWidget> main(mainWindow);
        const QPointer<QWidget> sale(saleScreen);
        // The connection dies with its context: if the main window is gone, the sign-in never
        // follows. Without a main window, the application object keeps the connection alive.
        QObject* context = mainWindow ? static_cast<QObject*>(mainWindow) : QCoreApplication::instance();
        TformSifreDegisimi* window = TformSifreDegisimi::openForAdministrator(accounts);
        // Saved or not, the sign-in follows: a cashier can still sign in at the till.
        QObject::connect(window, &QObject::destroyed, context,
                         [&accounts, &flags, main, sale, done] { showSignIn(accounts, flags, main, sale, done); });
        // The sign-in window does not exist yet, so there is nothing to return.
        return nullptr;
    }
    return showSignIn(accounts, flags, mainWindow, saleScreen, done);
}

TformSifreGirisi* StartupSignIn::showSignIn(AccountStore& accounts, CashierFlags& flags, QWidget* mainWindow,
                                            QWidget* saleScreen, const Done& done)
{
    // No parent: disabling the windows it covers would disable it as well.
    auto* form = new TformSifreGirisi(accounts, flags);
    // The window frees itself after closing, and the two connections below end with it because it
    // is their context.
    form->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> main(mainWindow);
    const QPointer<QWidget> sale(saleScreen);

    QObject::connect(form, &TformSifreGirisi::signedIn, form, [main, sale, done](const Session& session) {
        // The main window follows the session's rights, but the sale screen is enabled for every
        // signed-in account.
        if (main)
            main->setEnabled(session.mayUseMainWindow());
        if (sale)
            sale->setEnabled(true);
        StartupOutcome outcome;
        outcome.kind = StartupOutcome::Kind::SignedIn;
        outcome.session = session;
        // The customer-display question is asked only when more than one monitor is present;
        // otherwise openCustomerDisplay stays false.
        if (ScreenMetrics::monitors().size() > 1)
            outcome.openCustomerDisplay = prompt().question(customerDisplayQuestion());
        // The till takes the keyboard once the boxes are gone: the window manager would hand it to whichever
        // window lies below them, and the first scan must land in the barcode box.
        if (sale) {
            sale->raise();
            sale->activateWindow();
        }
        // done runs last, after the sale screen has taken the focus.
        done(outcome);
    });
    QObject::connect(form, &TformSifreGirisi::cancelled, form, [done] {
        StartupOutcome outcome;
        // On cancel, both windows stay disabled and the caller is told to end the program.
        outcome.kind = StartupOutcome::Kind::EndProgram;
        done(outcome);
    });
    // Raising and activating the window puts it above the disabled windows with keyboard focus.
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

} // namespace karven
