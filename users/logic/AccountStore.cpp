#include "users/logic/AccountStore.h"

#include "platform/TurkishText.h"

#include <QByteArray>

#include <sodium.h>

namespace karven {

namespace {

const QString kName = QStringLiteral("KullaniciAdi");
const QString kPassword = QStringLiteral("Sifre");
const QString kQuestion = QStringLiteral("GuvenlikSorusu");
const QString kAnswer = QStringLiteral("GuvenlikCevabi");
const QString kType = QStringLiteral("KullaniciTipi");

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Argon2id with a fresh salt, in libsodium's self-describing text form.
bool hashSecret(const QString& secret, QString* hash)
{
    if (!sodiumReady())
        return false;
    const QByteArray utf8 = secret.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return false;
    *hash = QString::fromLatin1(out);
    return true;
}

bool secretMatches(const QString& storedHash, const QString& secret)
{
    if (storedHash.isEmpty() || !sodiumReady())
        return false;
    const QByteArray stored = storedHash.toLatin1();
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = secret.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

const QString kHashFailed = QStringLiteral("Şifre kaydedilemedi: bellek yetersiz. Lütfen tekrar deneyin.");

} // namespace

bool isAccountSlot(int slot)
{
    return slot >= 0 && slot < kAccountSlotCount;
}

bool isCashierSlot(int slot)
{
    return slot > kAdministratorSlot && slot < kAccountSlotCount;
}

QString accountTypeText(int slot)
{
    if (slot == kAdministratorSlot)
        return QStringLiteral("Yönetici");
    if (isCashierSlot(slot))
        return QStringLiteral("Kasiyer %1").arg(slot);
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
        if (typeText == accountTypeText(slot))
            return slot;
    }
    return -1;
}

QString accountValuePrefix(int slot)
{
    if (slot == kAdministratorSlot)
        return QStringLiteral("Y");
    if (isCashierSlot(slot))
        return QStringLiteral("K%1").arg(slot);
    return {};
}

QStringList securityQuestions()
{
    return {QStringLiteral("En Sevdiğin Öğretmenin Adı"), QStringLiteral("En Sevdiğin Kitabın Adı"),
            QStringLiteral("En Sevdiğin Hayvanın Adı"),   QStringLiteral("En Sevdiğin İlk Okul Arkadaşının Adı"),
            QStringLiteral("En Sevdiğin Oyunun Adı"),     QStringLiteral("En Sevdiğin Takımın Adı")};
}

QString normalizedSecurityAnswer(const QString& answer)
{
    return turkishLower(answer.trimmed());
}

AccountStore::AccountStore() : m_settings(SettingsStore::Application::Karven) {}

QString AccountStore::valueName(int slot, const QString& field)
{
    return accountValuePrefix(slot) + field;
}

QString AccountStore::value(int slot, const QString& field) const
{
    if (!isAccountSlot(slot))
        return {};
    return m_settings.value(valueName(slot, field));
}

QString AccountStore::userName(int slot) const
{
    return value(slot, kName);
}

QString AccountStore::securityQuestion(int slot) const
{
    return value(slot, kQuestion);
}

bool AccountStore::exists(int slot) const
{
    return !value(slot, kName).isEmpty() || !value(slot, kPassword).isEmpty();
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
        if (slot != exceptSlot && value(slot, kName) == userName)
            return slot;
    }
    return -1;
}

bool AccountStore::passwordMatches(int slot, const QString& password) const
{
    if (!isAccountSlot(slot))
        return false;
    const QString stored = value(slot, kPassword);
    // A slot with a name and no password (never written so by the program) takes the empty password.
    if (stored.isEmpty())
        return password.isEmpty();
    return secretMatches(stored, password);
}

bool AccountStore::answerMatches(int slot, const QString& question, const QString& answer) const
{
    if (!isAccountSlot(slot) || !exists(slot) || question.isEmpty())
        return false;
    if (value(slot, kQuestion) != question)
        return false;
    return secretMatches(value(slot, kAnswer), normalizedSecurityAnswer(answer));
}

bool AccountStore::save(int slot, const Account& account, QString* error)
{
    if (!isAccountSlot(slot))
        return false;
    QString passwordHash;
    QString answerHash;
    if (!hashSecret(account.password, &passwordHash) ||
        !hashSecret(normalizedSecurityAnswer(account.answer), &answerHash)) {
        if (error)
            *error = kHashFailed;
        return false;
    }
    m_settings.setValue(valueName(slot, kPassword), passwordHash);
    m_settings.setValue(valueName(slot, kName), account.userName);
    if (slot == kAdministratorSlot)
        m_settings.setValue(valueName(slot, kType), accountTypeText(slot));
    m_settings.setValue(valueName(slot, kQuestion), account.question);
    m_settings.setValue(valueName(slot, kAnswer), answerHash);
    return true;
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
    m_settings.setValue(valueName(slot, kPassword), hash);
    return true;
}

void AccountStore::remove(int slot)
{
    if (!isAccountSlot(slot))
        return;
    for (const QString& field : {kName, kPassword, kQuestion, kAnswer})
        m_settings.remove(valueName(slot, field));
}

} // namespace karven
