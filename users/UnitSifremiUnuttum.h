#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace karven {

class AccountStore;

// The forgotten-password window. A right type, question and answer opens the two new-password boxes;
// "Tamam" then sets the account's new password. No password is ever shown. The opener (the sign-in window)
// stays disabled while it is open.
class TFormSifremiUnuttum : public QDialog
{
    Q_OBJECT
public:
    TFormSifremiUnuttum(AccountStore& accounts, QWidget* opener);

    void BitBtn1Click();
    void BitBtn2Click();

private:
    void FormCreate();
    void showNewPasswordBoxes();

    AccountStore& m_accounts;
    bool m_answerAccepted = false;

    QLabel* Label5 = nullptr;
    QComboBox* Combotur = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* Gsorusu = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Gcevabi = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* ysifre = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* ysifred = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

} // namespace karven
