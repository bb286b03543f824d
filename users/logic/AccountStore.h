#pragma once

#include "platform/Settings.h"

#include <QString>
#include <QStringList>

#include <cstddef>

namespace karven {

// The six fixed account slots, always in this order: the administrator, then cashiers 1 to 5.
// A cashier's slot index is its number, so slot n is "Kasiyer n".
inline constexpr int kAccountSlotCount = 6;
inline constexpr int kAdministratorSlot = 0;

bool isAccountSlot(int slot);
bool isCashierSlot(int slot);
// "Yönetici", "Kasiyer 1" .. "Kasiyer 5"; the text shown in the type lists and kept in kullaniciTipi.
QString accountTypeText(int slot);
QStringList accountTypeTexts();
// The slot whose type text this is, or -1.
int accountSlotOfType(const QString& typeText);
// The six security questions, in the order the lists offer them.
QStringList securityQuestions();

// Answers compare after trimming and Turkish lower-casing ("  ŞAHİN" and "şahin" are one answer).
QString normalizedSecurityAnswer(const QString& answer);

// What hashing one password or answer costs: Argon2id's passes and memory.
struct HashCost
{
    unsigned long long passes = 0;
    std::size_t memoryBytes = 0;

    // The program's cost: libsodium's interactive limits (2 passes, 64 MiB).
    static HashCost interactive();
    // The least Argon2id allows; for tests, whose passwords guard nothing.
    static HashCost lowest();
};

// The account store in the program's settings ("KARVEN1_5"). Names and questions are kept as text;
// passwords and answers only as salted Argon2id hashes, never as typed.
class AccountStore
{
public:
    struct Account
    {
        QString userName;
        QString password;
        QString question;
        QString answer;
    };

    // Hashes at the program's cost.
    AccountStore();
    explicit AccountStore(HashCost cost);

    QString userName(int slot) const;
    // A slot's account exists when its name or its password is stored.
    bool exists(int slot) const;
    bool anyExists() const;
    // The slot, other than exceptSlot, whose stored name is exactly this one, or -1.
    int slotWithUserName(const QString& userName, int exceptSlot = -1) const;

    bool passwordMatches(int slot, const QString& password) const;
    // The question must equal the stored one exactly; the answer compares normalised.
    bool answerMatches(int slot, const QString& question, const QString& answer) const;
    // A question and its answer are stored, so the password can be recovered.
    bool hasSecurityQuestion(int slot) const;

    // Writes all the slot's values at once (the administrator also gets its type value). False with a
    // Turkish text when hashing or the write fails; nothing is then stored.
    bool save(int slot, const Account& account, QString* error = nullptr);
    bool setPassword(int slot, const QString& password, QString* error = nullptr);
    // Deletes the name, password, question and answer at once; the administrator's type value stays.
    bool remove(int slot, QString* error = nullptr);

private:
    static const AccountValues& values(int slot);
    bool hashSecret(const QString& secret, QString* hash) const;

    HashCost m_cost;
};

} // namespace karven
