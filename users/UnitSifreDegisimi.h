#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace karven {

class AccountStore;
struct AccountForm;
struct AccountFormResult;

// The password settings window: sets up, changes and removes accounts. Changes take effect at the next
// start. The main window stays disabled while it is open.
class TformSifreDegisimi : public QDialog
{
    Q_OBJECT
public:
    TformSifreDegisimi(AccountStore& accounts, QWidget* mainWindow);

    // Creates the window over the main window and shows it; it frees itself when closed.
    static TformSifreDegisimi* open(AccountStore& accounts, QWidget* mainWindow);
    // The start's offer when cashier accounts exist and no administrator: the window with "Yönetici" chosen,
    // locking no window (the start keeps both disabled); it frees itself when closed.
    static TformSifreDegisimi* openForAdministrator(AccountStore& accounts);

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

private:
    void FormCreate();
    AccountForm form() const;
    void showResult(const AccountFormResult& result);

    AccountStore& m_accounts;

    QLabel* Label5 = nullptr;
    QComboBox* Combotur = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* tkAdi = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* tsifre = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* ysifre = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* ysifred = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* Gsorusu = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Gcevabi = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QLabel* Image1 = nullptr;
};

} // namespace karven
