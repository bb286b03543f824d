/*
 * Maps the six account slots to their settings values and keeps passwords and security answers as
 * libsodium Argon2id hash strings. save hashes both secrets first and writes only when both hashes
 * succeed; the match checks verify typed text against the stored string. Answers go through
 * normalizedSecurityAnswer on both paths. Free helpers translate between slot numbers and their
 * type texts.
 */
#include "users/logic/AccountStore.h"

#include "platform/TurkishText.h"

#include <QByteArray>

#include <sodium.h>

namespace karven {

namespace {

bool sodiumReady()
{
    // sodium_init returns 0 on first success and 1 when already initialised, so both count as
    // ready; the static runs it once and keeps the result.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool secretMatches(const QString& storedHash, const QString& secret)
{
    // Empty stored text fails at once instead of reaching libsodium.
    if (storedHash.isEmpty() || !sodiumReady())
        return false;
    const QByteArray stored = storedHash.toLatin1();
    // The verifier reads a nul-terminated string that must fit in crypto_pwhash_STRBYTES with its
    // terminator; a longer value cannot be a hash it accepts, so it is refused before the call.
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = secret.toUtf8();
    // crypto_pwhash_str_verify returns 0 only when the secret hashes to the stored string.
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

const QString kHashFailed = QStringLiteral("Şifre kaydedilemedi: bellek yetersiz. Lütfen tekrar deneyin.");

} // namespace

HashCost HashCost::interactive()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

HashCost HashCost::lowest()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

bool isAccountSlot(int slot)
{
    return slot >= 0 && slot < kAccountSlotCount;
}

bool isCashierSlot(int slot)
{
    // Slot 0 is excluded, so the cashiers are 1 to 5, and values such as -1 or 6 are neither kind.
    return slot > kAdministratorSlot && slot < kAccountSlotCount;
}

QString accountTypeText(int slot)
{
    if (slot == kAdministratorSlot)
        return QStringLiteral("Yönetici");
    if (isCashierSlot(slot))
        return QStringLiteral("Kasiyer %1").arg(slot);
    // Out-of-range slots give an empty text, which accountSlotOfType never matches because every
    // valid slot has a non-empty one.
    return {};
}

QStringList accountTypeTexts()
{
    QStringList texts;
    for (int slot = 0; slot < kAccountSlotCount; ++slot)
        texts << accountTypeText(slot);
    return texts;
}

int accountSlotOfType(const QString& typeText)
{
    for (int slot = 0; slot < kAccountSlotCount; ++slot) {
        // Linear match over the generated texts: "Kasiyer 3" gives 3, and any other text, the
        // empty one included, gives -1.
        if (typeText == accountTypeText(slot))
            return slot;
    }
    return -1;
}

QStringList securityQuestions()
{
    return {QStringLiteral("En Sevdiğin Öğretmenin Adı"), QStringLiteral("En Sevdiğin Kitabın Adı"),
            QStringLiteral("En Sevdiğin Hayvanın Adı"),   QStringLiteral("En Sevdiğin İlk Okul Arkadaşının Adı"),
            QStringLiteral("En Sevdiğin Oyunun Adı"),     QStringLiteral("En Sevdiğin Takımın Adı")};
}

QString normalizedSecurityAnswer(const QString& answer)
{
    // save and answerMatches both pass answers through this, so changing it stops every stored
    // answer from matching.
    return turkishLower(answer.trimmed());
}

AccountStore::AccountStore() : AccountStore(HashCost::interactive()) {}

AccountStore::AccountStore(HashCost cost) : m_cost(cost) {}

// Argon2id with a fresh salt, in libsodium's self-describing text form (which carries the cost, so checking
// a password needs no cost of its own).
bool AccountStore::hashSecret(const QString& secret, QString* hash) const
{
    if (!sodiumReady())
        return false;
    const QByteArray utf8 = secret.toUtf8();
    // crypto_pwhash_STRBYTES is the size libsodium needs for the hash string and its terminator.
    char out[crypto_pwhash_STRBYTES];
    // A nonzero return means libsodium could not hash, for example when it cannot get memoryBytes.
    // The encoded string is ASCII, so fromLatin1 here and toLatin1 in secretMatches convert it
    // back and forth without loss.
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), m_cost.passes,
                              m_cost.memoryBytes, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return false;
    *hash = QString::fromLatin1(out);
    return true;
}

const AccountValues& AccountStore::values(int slot)
{
    // at() needs a valid index; every caller here checks isAccountSlot first or loops only over 0
    // to 5.
    return settings::accounts.at(slot);
}

QString AccountStore::userName(int slot) const
{
    return isAccountSlot(slot) ? values(slot).KullaniciAdi.value() : QString();
}

bool AccountStore::exists(int slot) const
{
    return isAccountSlot(slot) &&
           (!values(slot).KullaniciAdi.value().isEmpty() || !values(slot).Sifre.value().isEmpty());
}

bool AccountStore::anyExists() const
{
    for (int slot = 0; slot < kAccountSlotCount; ++slot) {
        if (exists(slot))
            return true;
    }
    return false;
}

int AccountStore::slotWithUserName(const QString& userName, int exceptSlot) const
{
    if (userName.isEmpty())
        return -1;
    for (int slot = 0; slot < kAccountSlotCount; ++slot) {
        // The comparison is exact, so names that differ only in case count as different names.
        if (slot != exceptSlot && values(slot).KullaniciAdi.value() == userName)
            return slot;
    }
    return -1;
}

bool AccountStore::passwordMatches(int slot, const QString& password) const
{
    // A slot without a valid hash (its line lost or garbled) is locked: no password, the empty one included,
    // opens it; the forgotten-password window can still give it one.
    return isAccountSlot(slot) && secretMatches(values(slot).Sifre.value(), password);
}

bool AccountStore::answerMatches(int slot, const QString& question, const QString& answer) const
{
    // A slot with no stored name and no password fails even when a question and answer hash
    // remain.
    if (!isAccountSlot(slot) || !exists(slot) || question.isEmpty())
        return false;
    if (values(slot).GuvenlikSorusu.value() != question)
        return false;
    return secretMatches(values(slot).GuvenlikCevabi.value(), normalizedSecurityAnswer(answer));
}

bool AccountStore::hasSecurityQuestion(int slot) const
{
    return isAccountSlot(slot) && !values(slot).GuvenlikSorusu.value().isEmpty() &&
           !values(slot).GuvenlikCevabi.value().isEmpty();
}

bool AccountStore::save(int slot, const Account& account, QString* error)
{
    if (!isAccountSlot(slot))
        return false;
    // Both secrets are hashed before anything is written, so a failed second hash leaves the
    // slot's stored values unchanged.
    QString passwordHash;
    QString answerHash;
    if (!hashSecret(account.password, &passwordHash) ||
        !hashSecret(normalizedSecurityAnswer(account.answer), &answerHash)) {
        if (error)
            *error = kHashFailed;
        return false;
    }
    // One write: a crash must not leave a password whose question and answer were never stored.
    const AccountValues& names = values(slot);
    SettingsWrite write;
    write.set(names.Sifre, passwordHash).set(names.KullaniciAdi, account.userName);
    // Only slot 0 writes the YKullaniciTipi value; a cashier save leaves it as it is.
    if (slot == kAdministratorSlot)
        write.set(settings::YKullaniciTipi, accountTypeText(slot));
    write.set(names.GuvenlikSorusu, account.question).set(names.GuvenlikCevabi, answerHash);
    return write.commit(error);
}

bool AccountStore::setPassword(int slot, const QString& password, QString* error)
{
    if (!isAccountSlot(slot))
        return false;
    QString hash;
    if (!hashSecret(password, &hash)) {
        if (error)
            *error = kHashFailed;
        return false;
    }
    // Only the password value changes; the name, question and answer hash stay, so the account
    // keeps its recovery question.
    return values(slot).Sifre.set(hash, error);
}

bool AccountStore::remove(int slot, QString* error)
{
    if (!isAccountSlot(slot))
        return false;
    const AccountValues& names = values(slot);
    return SettingsWrite()
        .remove(names.KullaniciAdi)
        .remove(names.Sifre)
        .remove(names.GuvenlikSorusu)
        .remove(names.GuvenlikCevabi)
        .commit(error);
}

} // namespace karven
