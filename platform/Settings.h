#pragma once

#include "platform/SettingsStore.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace karven {

// One value of the program's settings: the file it lives in, its name, and what it reads as while it is
// absent or empty. Every value the program reads or writes is declared once in the table below.
class Setting
{
public:
    using Application = SettingsStore::Application;

    constexpr Setting(Application application, const char* name, const char* defaultValue = "")
        : m_application(application), m_name(name), m_default(defaultValue)
    {
    }

    Application application() const { return m_application; }
    QString name() const { return QString::fromLatin1(m_name); }
    QString defaultValue() const { return QString::fromLatin1(m_default); }

    // The stored text, or the default while the value is absent or empty.
    QString value() const;
    // Writes are checked: false, with a Turkish text in *error, when the value could not be stored.
    [[nodiscard]] bool set(const QString& value, QString* error = nullptr) const;
    [[nodiscard]] bool remove(QString* error = nullptr) const;

private:
    Application m_application;
    const char* m_name;
    const char* m_default;
};

// Values of one settings file written together: one rewrite of the file, so a crash leaves all of them or
// none (see SettingsStore::write).
class SettingsWrite
{
public:
    SettingsWrite& set(const Setting& setting, const QString& value);
    SettingsWrite& remove(const Setting& setting);
    [[nodiscard]] bool commit(QString* error = nullptr) const;

private:
    std::vector<std::pair<Setting, std::optional<QString>>> m_changes;
};

// The account values of one slot; the slot's prefix ("Y", "K1" .. "K5") is part of each name.
struct AccountValues
{
    Setting KullaniciAdi;
    Setting Sifre;
    Setting GuvenlikSorusu;
    Setting GuvenlikCevabi;
};

namespace settings {

inline constexpr auto Karven = SettingsStore::Application::Karven;
inline constexpr auto Lantika = SettingsStore::Application::Lantika;
inline constexpr auto System = SettingsStore::Application::System;

// KARVEN1_5: the database and the main window.
inline constexpr Setting VeritabaniYOLU{Karven, "VeritabaniYOLU"};
inline constexpr Setting ResimYolu{Karven, "ResimYolu"};
inline constexpr Setting IkinciEkran{Karven, "2Ekran"};         // "Aktif": the customer display opens at start
inline constexpr Setting IkinciEkranSure{Karven, "2EkranSure"}; // advert slide interval in seconds; empty: 5

// KARVEN1_5: receipts and printers.
inline constexpr Setting NakitSatisFisi{Karven, "NakitSatisFisi"};
inline constexpr Setting KrediKartSatisFisi{Karven, "KrediKartSatisFisi"};
inline constexpr Setting VeresiyeSatisFisi{Karven, "VeresiyeSatisFisi"};
inline constexpr Setting FisYazicisi{Karven, "FisYazicisi"};
inline constexpr Setting FisTasarim{Karven, "FisTasarim"};
inline constexpr Setting BarkodYazicisi{Karven, "BarkodYazicisi"};

// KARVEN1_5: the scale models ("1" makes a model active), their ports and poll intervals in milliseconds.
inline constexpr Setting ACLASPS1{Karven, "ACLASPS1"};
inline constexpr Setting ACLASPS1Port{Karven, "ACLASPS1Port"};
inline constexpr Setting ACLASPS1Hizi{Karven, "ACLASPS1Hizi"};
inline constexpr Setting CASERJR{Karven, "CASERJR"};
inline constexpr Setting CASERJRPort{Karven, "CASERJRPort"};
inline constexpr Setting CASERJRHizi{Karven, "CASERJRHizi"};
inline constexpr Setting CASSW1{Karven, "CASSW1"};
inline constexpr Setting CASSW1Port{Karven, "CASSW1Port"};
inline constexpr Setting CASSW1Hizi{Karven, "CASSW1Hizi"};

// KARVEN1_5: the weighed-goods barcode counter.
inline constexpr Setting SonOlusanBarkod2{Karven, "SonOlusanBarkod2"};

// KARVEN1_5: the six accounts, in slot order (administrator, cashiers 1 to 5).
inline constexpr std::array<AccountValues, 6> accounts{{
    {{Karven, "YKullaniciAdi"}, {Karven, "YSifre"}, {Karven, "YGuvenlikSorusu"}, {Karven, "YGuvenlikCevabi"}},
    {{Karven, "K1KullaniciAdi"}, {Karven, "K1Sifre"}, {Karven, "K1GuvenlikSorusu"}, {Karven, "K1GuvenlikCevabi"}},
    {{Karven, "K2KullaniciAdi"}, {Karven, "K2Sifre"}, {Karven, "K2GuvenlikSorusu"}, {Karven, "K2GuvenlikCevabi"}},
    {{Karven, "K3KullaniciAdi"}, {Karven, "K3Sifre"}, {Karven, "K3GuvenlikSorusu"}, {Karven, "K3GuvenlikCevabi"}},
    {{Karven, "K4KullaniciAdi"}, {Karven, "K4Sifre"}, {Karven, "K4GuvenlikSorusu"}, {Karven, "K4GuvenlikCevabi"}},
    {{Karven, "K5KullaniciAdi"}, {Karven, "K5Sifre"}, {Karven, "K5GuvenlikSorusu"}, {Karven, "K5GuvenlikCevabi"}},
}};
inline constexpr Setting YKullaniciTipi{Karven, "YKullaniciTipi"};

// LANTIKA: the normal barcode counter and the switch of the Excel import's own label template and printer.
inline constexpr Setting SonOlusanBarkod{Lantika, "SonOlusanBarkod"};
inline constexpr Setting BarkodTasarim{Lantika, "BarkodTasarim"};

// System: a copy of the last bulk price change's undo record for other copies of the program; the database's
// record decides. The group's name (or "Tüm Kategoriler") and the rate as typed, emptied by the undo.
inline constexpr Setting PriceUndoScope{System, "SystemStartOptions2"};
inline constexpr Setting PriceUndoRate{System, "SystemStartOptions3"};

} // namespace settings

} // namespace karven
