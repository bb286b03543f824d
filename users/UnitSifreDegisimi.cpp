/*
 * A fixed-size dialog where an account's type, name and password are set, changed or removed, with
 * a security question and answer kept for a forgotten password. The widgets are placed at absolute
 * positions and named so that tests can find them. Tamam and Şifreyi Kaldır gather the fields into
 * an AccountForm through form(), hand it to AccountSettings' save or remove over the shared
 * AccountStore, and showResult shows the answer's message, moves focus to the field it names and
 * closes the window when the answer says done. The window deletes itself when closed and, when a
 * main window is given, locks it while the dialog is open.
 */
#include "users/UnitSifreDegisimi.h"

#include "platform/ExternalProgram.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "users/UnitSifreWidgets.h"
#include "users/logic/AccountSettings.h"
#include "users/logic/AccountStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace karven {

namespace {

// All four buttons share this row's top and height; only their x positions and widths differ.
constexpr int kButtonTop = 308;
constexpr int kButtonHeight = 61;

// The object name is what tests look components up by, so it must match the member's name.
QComboBox* accountComboBox(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

} // namespace

TformSifreDegisimi::TformSifreDegisimi(AccountStore& accounts, QWidget* mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_accounts(accounts)
{
    // No parent: the main window is disabled while this window is open, and a child window would be too.
    setObjectName(QStringLiteral("formSifreDegisimi"));
    // Closing the window deletes it, so a pointer returned by open() must not be used once
    // showResult or Kapat has closed it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Şifreleme ve Değiştirme"));
    // The size matches the absolute geometry below; the last label ends at 374 + 22 = 396, inside
    // the 402 pixel height.
    setFixedSize(690, 402);

    Image1 = accountWindowPicture(this, QStringLiteral("Image1"), QRect(540, 20, 130, 70), AccountPicture::Logo);

    // For top 54, row gives QRect(210, 54, 280, 28) and caption gives QRect(40, 56, 165, 24), two
    // pixels lower so the label's text lines up with the field.
    const auto row = [](int top) { return QRect(210, top, 280, 28); };
    const auto caption = [](int top) { return QRect(40, top + 2, 165, 24); };
    Label5 = accountLabel(this, QStringLiteral("Label5"), QStringLiteral("Kullanıcı Türü :"), caption(18));
    Combotur = accountComboBox(this, QStringLiteral("Combotur"), row(18));
    Label1 = accountLabel(this, QStringLiteral("Label1"), QStringLiteral("Kullanıcı Adı :"), caption(54));
    tkAdi = accountLineEdit(this, QStringLiteral("tkAdi"), row(54), false);
    Label2 = accountLabel(this, QStringLiteral("Label2"), QStringLiteral("Şifre :"), caption(90));
    tsifre = accountLineEdit(this, QStringLiteral("tsifre"), row(90), true);
    Label3 = accountLabel(this, QStringLiteral("Label3"), QStringLiteral("Yeni Şifre :"), caption(126));
    ysifre = accountLineEdit(this, QStringLiteral("ysifre"), row(126), true);
    Label4 = accountLabel(this, QStringLiteral("Label4"), QStringLiteral("Şifre Doğrula :"), caption(162));
    ysifred = accountLineEdit(this, QStringLiteral("ysifred"), row(162), true);
    Label6 = accountLabel(this, QStringLiteral("Label6"), QStringLiteral("Şifrenizi unutursanız diye..."),
                          QRect(210, 198, 280, 22));
    Label7 = accountLabel(this, QStringLiteral("Label7"), QStringLiteral("Güvenlik Sorusu"), caption(222));
    Gsorusu = accountComboBox(this, QStringLiteral("Gsorusu"), row(222));
    Label8 = accountLabel(this, QStringLiteral("Label8"), QStringLiteral("Sorunun Cevabı"), caption(258));
    Gcevabi = accountLineEdit(this, QStringLiteral("Gcevabi"), row(258), false);

    BitBtn4 = accountButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Klavye"),
                            QRect(68, kButtonTop, 101, kButtonHeight));
    BitBtn2 = accountButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Kapat"),
                            QRect(204, kButtonTop, 150, kButtonHeight));
    BitBtn1 = accountButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Tamam"),
                            QRect(400, kButtonTop, 161, kButtonHeight));
    BitBtn3 = accountButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Şifreyi Kaldır"),
                            QRect(464, kButtonTop, 161, kButtonHeight));
    // Hidden at first because Tamam, at x 400 and 161 wide, would overlap it at x 464; FormCreate
    // shows it and moves Tamam to x 280, ending at 441, only when an account exists.
    BitBtn3->hide();
    BitBtn1->setDefault(true);

    Label9 = accountLabel(this, QStringLiteral("Label9"),
                          QStringLiteral("NOT: İlk Şifrelemede Şifre kısmını boş bırakınız. İlk Başta Yönetici "
                                         "Şifresi Oluşturmayı Unutmayın."),
                          QRect(20, 374, 650, 22));

    // Each widget is chained to the next, so Tab visits the buttons as Kapat, Şifreyi Kaldır,
    // Tamam, Klavye, not in their on-screen order.
    QWidget* order[] = {Combotur, tkAdi, tsifre, ysifre, ysifred, Gsorusu, Gcevabi, BitBtn2, BitBtn3, BitBtn1, BitBtn4};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });

    // FormCreate needs every widget above to exist, since it fills the combo boxes and may move
    // and show buttons.
    FormCreate();
    centreOnScreen(this);
    // openForAdministrator passes no main window, so nothing is locked then.
    if (mainWindow)
        OpenerLock::lock(mainWindow, this);
    keepTextsFitted(this);
}

TformSifreDegisimi* TformSifreDegisimi::open(AccountStore& accounts, QWidget* mainWindow)
{
    auto* window = new TformSifreDegisimi(accounts, mainWindow);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

TformSifreDegisimi* TformSifreDegisimi::openForAdministrator(AccountStore& accounts)
{
    auto* window = new TformSifreDegisimi(accounts, nullptr);
    // The type list is already filled by FormCreate in the constructor, so this index selects an
    // item instead of being refused on an empty box.
    window->Combotur->setCurrentIndex(kAdministratorSlot);
    window->show();
    window->raise();
    window->activateWindow();
    window->tkAdi->setFocus();
    return window;
}

void TformSifreDegisimi::FormCreate()
{
    Combotur->addItems(accountTypeTexts());
    // Index -1 leaves no type chosen, so the user must pick one; form() then reports slot -1.
    Combotur->setCurrentIndex(-1);
    Gsorusu->addItems(securityQuestions());
    Gsorusu->setCurrentIndex(-1);
    if (m_accounts.anyExists()) {
        BitBtn2->move(91, kButtonTop);
        BitBtn1->move(280, kButtonTop);
        BitBtn3->show();
    }
}

// Reads the fields as they stand; an unchosen question gives an empty text rather than the current
// text of the box.
AccountForm TformSifreDegisimi::form() const
{
    AccountForm form;
    form.slot = Combotur->currentIndex();
    form.userName = tkAdi->text();
    form.currentPassword = tsifre->text();
    form.newPassword = ysifre->text();
    form.newPasswordRepeat = ysifred->text();
    form.question = Gsorusu->currentIndex() < 0 ? QString() : Gsorusu->currentText();
    form.answer = Gcevabi->text();
    return form;
}

// The message, when there is one, is shown before focus moves, and the window closes only when the
// result says done.
void TformSifreDegisimi::showResult(const AccountFormResult& result)
{
    if (!result.message.isEmpty())
        prompt().information(result.message, this);
    switch (result.focus) {
    case AccountField::Type:
        Combotur->setFocus();
        break;
    case AccountField::UserName:
        tkAdi->setFocus();
        break;
    case AccountField::CurrentPassword:
        tsifre->setFocus();
        break;
    case AccountField::NewPasswordRepeat:
        ysifred->setFocus();
        break;
    case AccountField::None:
        break;
    }
    if (result.done)
        close();
}

void TformSifreDegisimi::BitBtn1Click()
{
    // A new AccountSettings is made over the shared store for each click; the result alone decides
    // what the window does next.
    showResult(AccountSettings(m_accounts).save(form()));
}

void TformSifreDegisimi::BitBtn3Click()
{
    showResult(AccountSettings(m_accounts).remove(form()));
}

void TformSifreDegisimi::BitBtn2Click()
{
    close();
}

void TformSifreDegisimi::BitBtn4Click()
{
    // The dialog stays open while the keyboard program starts.
    ExternalProgram::startOnScreenKeyboard();
}

} // namespace karven
