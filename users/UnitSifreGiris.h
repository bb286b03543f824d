#pragma once

#include "users/logic/Session.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace karven {

class AccountStore;
class CashierFlags;
class TFormSifremiUnuttum;

// The sign-in window. Only the account that "Giriş" verified is signed in; any other way of closing it
// ("İptal", Esc, the window manager) reports cancelled(), after which the program ends.
class TformSifreGirisi : public QDialog
{
    Q_OBJECT
public:
    TformSifreGirisi(AccountStore& accounts, CashierFlags& flags, QWidget* parent = nullptr);
    ~TformSifreGirisi() override;

    // The verified account once signedIn() was emitted; empty before.
    const Session& session() const { return m_session; }

    void ComboturChange();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void Label3Click();

    void reject() override;

signals:
    void signedIn(const karven::Session& session);
    void cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    AccountStore& m_accounts;
    CashierFlags& m_flags;
    Session m_session;
    bool m_finished = false;
    QPointer<TFormSifremiUnuttum> m_formSifremiUnuttum;

    QLabel* Image2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* Combotur = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* tkAdi = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* tsifre = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QLabel* Label3 = nullptr;
};

// What the start-up sign-in decided.
struct StartupOutcome
{
    enum class Kind {
        NobodyNeeded, // no account exists: nobody signs in, both windows stay enabled
        SignedIn,
        EndProgram, // the sign-in window was closed without a verified account
    };

    Kind kind = Kind::NobodyNeeded;
    Session session;
    // The answer to the customer-display question (asked only with more than one monitor); the display
    // controller opens the display on the second monitor when this is set.
    bool openCustomerDisplay = false;
};

// The start-up sign-in, run once by the main window's start-up timer.
class StartupSignIn
{
public:
    using Done = std::function<void(const StartupOutcome&)>;

    // Clears the cashier flags. When no account exists, calls done at once and returns nullptr. Otherwise
    // disables both windows, shows the sign-in window on top and returns it; when it closes, enables what
    // the signed-in account may use (the administrator both windows, a cashier the sale screen), hands the
    // sale screen the activation and calls done. Either window may be null.
    // With accounts but no administrator (a settings file of an earlier version, or edited by hand) nobody
    // could reach the back office: it first offers to create the administrator account; on "Evet" the
    // password settings window opens with "Yönetici" chosen, the sign-in follows when it closes, and begin
    // returns nullptr. The accounts and flags must outlive the main window (or the application).
    static TformSifreGirisi* begin(AccountStore& accounts, CashierFlags& flags, QWidget* mainWindow,
                                   QWidget* saleScreen, const Done& done);

    static QString customerDisplayQuestion();
    static QString administratorMissingQuestion();

private:
    static TformSifreGirisi* showSignIn(AccountStore& accounts, CashierFlags& flags, QWidget* mainWindow,
                                        QWidget* saleScreen, const Done& done);
};

} // namespace karven
