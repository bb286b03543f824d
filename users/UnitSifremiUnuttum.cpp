/*
 * Runs the forgotten-password window in two steps. First, "Tamam" sends the chosen type, question
 * and answer to AccountRecovery::check; a match locks those inputs, reveals the hidden
 * new-password boxes and sets m_answerAccepted. The next "Tamam" then goes to setNewPassword,
 * which repeats the check before storing anything. The window deletes itself when closed and is
 * tied to its opener through OpenerLock.
 */
#include "users/UnitSifremiUnuttum.h"

#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "users/UnitSifreWidgets.h"
#include "users/logic/AccountRecovery.h"
#include "users/logic/AccountStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace karven {

TFormSifremiUnuttum::TFormSifremiUnuttum(AccountStore& accounts, QWidget* opener)
    : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), m_accounts(accounts)
{
    // No parent: the opener is disabled while this window is open, and a child window would be disabled too.
    setObjectName(QStringLiteral("FormSifremiUnuttum"));
    // Deleting itself on close is what turns the sign-in window's QPointer to this window null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Şifremi Unuttum"));
    setFixedSize(390, 287);

    Label5 = accountLabel(this, QStringLiteral("Label5"), QStringLiteral("Kullanıcı Türü :"), QRect(20, 22, 130, 24));
    Combotur = new QComboBox(this);
    Combotur->setObjectName(QStringLiteral("Combotur"));
    Combotur->setGeometry(160, 20, 210, 28);
    Label7 = accountLabel(this, QStringLiteral("Label7"), QStringLiteral("Güvenlik Sorusu"), QRect(20, 62, 130, 24));
    Gsorusu = new QComboBox(this);
    Gsorusu->setObjectName(QStringLiteral("Gsorusu"));
    Gsorusu->setGeometry(160, 60, 210, 28);
    Label8 = accountLabel(this, QStringLiteral("Label8"), QStringLiteral("Sorunun Cevabı"), QRect(20, 102, 130, 24));
    Gcevabi = accountLineEdit(this, QStringLiteral("Gcevabi"), QRect(160, 100, 210, 28), false);

    Label3 = accountLabel(this, QStringLiteral("Label3"), QStringLiteral("Yeni Şifre :"), QRect(20, 142, 130, 24));
    ysifre = accountLineEdit(this, QStringLiteral("ysifre"), QRect(160, 140, 210, 28), true);
    Label4 = accountLabel(this, QStringLiteral("Label4"), QStringLiteral("Şifre Doğrula :"), QRect(20, 182, 130, 24));
    ysifred = accountLineEdit(this, QStringLiteral("ysifred"), QRect(160, 180, 210, 28), true);
    // The new-password boxes stay hidden until the answer has matched.
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(ysifre), static_cast<QWidget*>(Label4),
                       static_cast<QWidget*>(ysifred)})
        w->hide();

    BitBtn2 = accountButton(this, QStringLiteral("BitBtn2"), QStringLiteral("İptal"), QRect(40, 225, 140, 45));
    BitBtn1 = accountButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Tamam"), QRect(210, 225, 140, 45));
    // Enter in any box triggers "Tamam".
    BitBtn1->setDefault(true);

    setTabOrder(Combotur, Gsorusu);
    setTabOrder(Gsorusu, Gcevabi);
    setTabOrder(Gcevabi, ysifre);
    setTabOrder(ysifre, ysifred);
    setTabOrder(ysifred, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    FormCreate();
    centreOnScreen(this);
    // A null opener is allowed; the window then simply opens without one.
    if (opener)
        OpenerLock::lock(opener, this);
    keepTextsFitted(this);
}

void TFormSifremiUnuttum::FormCreate()
{
    Combotur->addItems(accountTypeTexts());
    // Index -1 leaves both boxes unchosen, so a type that is never picked reaches the check as
    // slot -1.
    Combotur->setCurrentIndex(-1);
    Gsorusu->addItems(securityQuestions());
    Gsorusu->setCurrentIndex(-1);
}

void TFormSifremiUnuttum::BitBtn1Click()
{
    AccountRecovery recovery(m_accounts);
    const int slot = Combotur->currentIndex();
    // An unchosen question is sent as an empty string, which check refuses with its message.
    const QString question = Gsorusu->currentIndex() < 0 ? QString() : Gsorusu->currentText();
    if (!m_answerAccepted) {
        // Refused carries a message and is shown, a match moves on to the second step, and NoMatch
        // is dropped without any message.
        const RecoveryResult result = recovery.check(slot, question, Gcevabi->text());
        if (result.status == RecoveryResult::Status::Refused)
            prompt().information(result.message, this);
        else if (result.status == RecoveryResult::Status::Matched)
            showNewPasswordBoxes();
        // A wrong question or answer is not reported.
        return;
    }

    const RecoveryResult result =
        recovery.setNewPassword(slot, question, Gcevabi->text(), ysifre->text(), ysifred->text());
    // The message covers both refusals and the success message with the user name; a NoMatch
    // arrives with no message and shows nothing.
    if (!result.message.isEmpty())
        prompt().information(result.message, this);
    // The window closes only when the password was stored, so a refused entry can be corrected in
    // place.
    if (result.status == RecoveryResult::Status::PasswordSet)
        close();
}

void TFormSifremiUnuttum::showNewPasswordBoxes()
{
    m_answerAccepted = true;
    // Locking type, question and answer keeps the values sent with the new password the same as
    // the ones that matched.
    Combotur->setEnabled(false);
    Gsorusu->setEnabled(false);
    Gcevabi->setReadOnly(true);
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(ysifre), static_cast<QWidget*>(Label4),
                       static_cast<QWidget*>(ysifred)})
        w->show();
    ysifre->setFocus();
}

void TFormSifremiUnuttum::BitBtn2Click()
{
    close();
}

} // namespace karven
