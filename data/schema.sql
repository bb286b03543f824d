-- The shop database. karven-newdb runs this file once on an empty file, then schema-derived.sql (the data kept from
-- these rows, and the schema's version); the program checks every table and column of both, and the version, each
-- time it opens the database.
--
-- Types: keys INTEGER PRIMARY KEY AUTOINCREMENT (numbers are never reused); money and four-place decimals
-- INTEGER ten-thousandths (12,3456 is 123456), read and written only through Currency; dates ISO text
-- ("YYYY-MM-DD", " HH:MM:SS" added where a time is kept); yes/no INTEGER 0/1; text and memo TEXT, lengths
-- checked by the program. Columns keep their names and their order.

-- Products.
CREATE TABLE Urunler (
    UrunNo INTEGER PRIMARY KEY AUTOINCREMENT,
    UstKategori INTEGER,
    UrunAdi TEXT,
    UrunAciklamasi TEXT,
    KategoriNo INTEGER,
    UreticiNo INTEGER DEFAULT 0,
    SeriNumarasi TEXT,
    SonKullanmaTarihi TEXT,
    StoktakiBirimMiktari INTEGER DEFAULT 0,
    BirimAlisFiyati INTEGER DEFAULT 0,
    BirimSatisFiyati INTEGER DEFAULT 0,
    BarkodFiyat2 INTEGER,
    GrupAdi TEXT,
    URUN_RESIM TEXT,
    HIZLIBUTON_NO TEXT,
    BUTON_RENK TEXT,
    BirimSatisFiyati2 INTEGER DEFAULT 0,
    "LIMIT" INTEGER DEFAULT 0,
    marka TEXT,
    model TEXT,
    renk TEXT,
    beden TEXT,
    -- Written by the program from UrunAdi: its Turkish order key and its lower-case form (schema-derived.sql).
    UrunAdiSira BLOB,
    UrunAdiArama TEXT
);

-- Product groups, sizes and colour names.
CREATE TABLE Kategoriler (
    KategoriNo INTEGER PRIMARY KEY AUTOINCREMENT,
    KategoriAdi TEXT,
    KategoriKDVorani INTEGER,
    FiyatlaSat INTEGER,
    Kar INTEGER
);

CREATE TABLE Bedenler (
    Beden_No INTEGER PRIMARY KEY AUTOINCREMENT,
    BedenAdi TEXT
);

CREATE TABLE Renkler (
    Renk_No INTEGER PRIMARY KEY AUTOINCREMENT,
    RenkAdi TEXT
);

-- Customers, their debt payments, expenses.
CREATE TABLE Musteriler (
    MusteriNo INTEGER PRIMARY KEY AUTOINCREMENT,
    AdiSoyadi TEXT,
    BabaAdi TEXT,
    SirketAdi TEXT,
    FaturaAdresi TEXT,
    TelefonNumarasi TEXT,
    FaksNumarasi TEXT,
    ToplamBorc INTEGER DEFAULT 0
);

CREATE TABLE Odemeler (
    OdemeNo INTEGER PRIMARY KEY AUTOINCREMENT,
    MusteriNo INTEGER,
    OdemeMiktari INTEGER,
    OdemeTarihi TEXT
);

CREATE TABLE MasrafGiderler (
    Kimlik INTEGER PRIMARY KEY AUTOINCREMENT,
    Tarih TEXT,
    Miktar INTEGER,
    GiderOdendi INTEGER DEFAULT 0,
    GiderAciklamasi TEXT,
    GiderAdi TEXT
);

-- Posted sales: one header per receipt, one line per sold cart line.
CREATE TABLE Satislar (
    SatisNo INTEGER PRIMARY KEY AUTOINCREMENT,
    MusteriNo INTEGER DEFAULT 0,
    SatisTarihi TEXT,
    ToplamTutar INTEGER DEFAULT 0,
    MusteriAdi TEXT,
    Kazanc INTEGER DEFAULT 0,
    Birim INTEGER,
    AlisFiyati INTEGER,
    SatisFiyati INTEGER,
    Nakit INTEGER,
    SatisSaati TEXT,
    KullaniciAdi TEXT,
    KullaniciTipi TEXT,
    SatisTipi TEXT
);

CREATE TABLE SatilanUrunler (
    UrunSatisNo INTEGER PRIMARY KEY AUTOINCREMENT,
    SatisNo INTEGER,
    UrunNo INTEGER DEFAULT 0,
    UrunAdi TEXT,
    BirimAdedi INTEGER,
    UrunSatisTutari INTEGER,
    Kazanc INTEGER,
    BirimAlisFiyati INTEGER,
    BirimSatisFiyati INTEGER,
    SatisTarihi TEXT,
    MusteriNo INTEGER DEFAULT 0,
    MusteriAdi TEXT,
    Nakit INTEGER,
    barkod TEXT
);

-- The cart of the sale in progress; it outlives a crash.
CREATE TABLE GeciciSatilanUrunler (
    UrunSatisNo INTEGER PRIMARY KEY AUTOINCREMENT,
    SatisNo INTEGER,
    UrunNo INTEGER DEFAULT 0,
    UrunAdi TEXT,
    UrunAciklamasi TEXT,
    BirimAdedi INTEGER,
    BirimSatisFiyati INTEGER,
    UrunSatisTutari INTEGER,
    Kazanc INTEGER,
    MusteriAdi TEXT,
    AlisFiyati INTEGER,
    MasaAdi TEXT
);

-- The three parked carts, one line per row.
CREATE TABLE BeklemeTablo1 (
    Kimlik INTEGER PRIMARY KEY AUTOINCREMENT,
    Alan1 TEXT, Alan2 TEXT, Alan3 TEXT, Alan4 TEXT, Alan5 TEXT,
    Alan6 TEXT, Alan7 TEXT, Alan8 TEXT, Alan9 TEXT, Alan10 TEXT
);

CREATE TABLE BeklemeTablo2 (
    Kimlik INTEGER PRIMARY KEY AUTOINCREMENT,
    Alan1 TEXT, Alan2 TEXT, Alan3 TEXT, Alan4 TEXT, Alan5 TEXT,
    Alan6 TEXT, Alan7 TEXT, Alan8 TEXT, Alan9 TEXT, Alan10 TEXT
);

CREATE TABLE BeklemeTablo3 (
    Kimlik INTEGER PRIMARY KEY AUTOINCREMENT,
    Alan1 TEXT, Alan2 TEXT, Alan3 TEXT, Alan4 TEXT, Alan5 TEXT,
    Alan6 TEXT, Alan7 TEXT, Alan8 TEXT, Alan9 TEXT, Alan10 TEXT
);

-- Row 1 is the shop itself (receipt and report headers, cashier signed-in flags); other rows are manufacturers.
CREATE TABLE Ureticiler (
    UreticiNo INTEGER PRIMARY KEY AUTOINCREMENT,
    UreticiAdi TEXT,
    KisiAdi TEXT,
    KisiUnvani TEXT,
    Adres TEXT,
    Sehir TEXT,
    PostaKodu TEXT,
    Ulke TEXT,
    TelefonNumarasi TEXT,
    FaksNumarasi TEXT,
    InternetAdresi TEXT,
    EpostaAdresi TEXT,
    Notlar TEXT,
    Alan1 INTEGER DEFAULT 0,
    Alan2 INTEGER DEFAULT 0,
    Alan3 INTEGER DEFAULT 0,
    Alan4 INTEGER DEFAULT 0,
    Alan5 INTEGER DEFAULT 0
);

-- One-row settings: quick-sale page titles and colours, and the links of the about window.
CREATE TABLE PLUBASLIKTUSLARI (
    no INTEGER PRIMARY KEY AUTOINCREMENT,
    PLU1 TEXT, PLU2 TEXT, PLU3 TEXT, PLU4 TEXT, PLU5 TEXT, PLU6 TEXT, PLU7 TEXT,
    PLU8 TEXT, PLU9 TEXT, PLU10 TEXT, PLU11 TEXT, PLU12 TEXT, PLU13 TEXT, PLU14 TEXT,
    PLURENK TEXT,
    PULUHIZLITUSLAR TEXT,
    ANYDESK_KONUM TEXT,
    WHATSAPP_ILETISIM TEXT,
    GOOGLE_DEGERLENDIR TEXT
);

-- One-row settings: colours of the sixteen home tiles.
CREATE TABLE ANASAYFABUTONLAR (
    no INTEGER PRIMARY KEY AUTOINCREMENT,
    BUTON0 TEXT, BUTON1 TEXT, BUTON2 TEXT, BUTON3 TEXT, BUTON4 TEXT, BUTON5 TEXT, BUTON6 TEXT, BUTON7 TEXT,
    BUTON8 TEXT, BUTON9 TEXT, BUTON10 TEXT, BUTON11 TEXT, BUTON12 TEXT, BUTON13 TEXT, BUTON14 TEXT, BUTON15 TEXT
);

-- Advert pictures of the customer display, listed afresh from the advert folder.
CREATE TABLE REKLAM (
    ResimNo INTEGER PRIMARY KEY AUTOINCREMENT,
    ResimKonum TEXT,
    EklenmeTarihi TEXT,
    AktifOlacagiTarih TEXT,
    "EkleyenKullanıcı" TEXT,
    "KullanıcıNo" INTEGER,
    ReklamSuresi TEXT,
    BitecekTarih TEXT,
    Aktiflik TEXT
);

-- Scratch tables of the common layout. The program keeps report rows, receipt footer lines and import staging
-- in memory; the tables stay so that every database carries the same set.
CREATE TABLE Tablo1 (
    Kimlik INTEGER PRIMARY KEY AUTOINCREMENT,
    Alan1 TEXT, Alan2 TEXT, Alan3 TEXT, Alan4 TEXT, Alan5 TEXT,
    Alan6 TEXT, Alan7 TEXT, Alan8 TEXT, Alan9 TEXT, Alan10 TEXT
);

CREATE TABLE Tablo2 (
    Kimlik INTEGER PRIMARY KEY AUTOINCREMENT,
    Alan1 TEXT, Alan2 TEXT, Alan3 TEXT, Alan4 TEXT, Alan5 TEXT,
    Alan6 TEXT, Alan7 TEXT, Alan8 TEXT, Alan9 TEXT, Alan10 TEXT
);

CREATE TABLE Tablo3 (
    Kimlik INTEGER PRIMARY KEY AUTOINCREMENT,
    Alan1 TEXT, Alan2 TEXT, Alan3 TEXT, Alan4 TEXT, Alan5 TEXT,
    Alan6 TEXT, Alan7 TEXT, Alan8 TEXT, Alan9 TEXT, Alan10 TEXT
);

-- The product layout up to LIMIT, for the low-stock list.
CREATE TABLE Tablo4 (
    UrunNo INTEGER PRIMARY KEY AUTOINCREMENT,
    UstKategori INTEGER,
    UrunAdi TEXT,
    UrunAciklamasi TEXT,
    KategoriNo INTEGER,
    UreticiNo INTEGER,
    SeriNumarasi TEXT,
    SonKullanmaTarihi TEXT,
    StoktakiBirimMiktari INTEGER,
    BirimAlisFiyati INTEGER,
    BirimSatisFiyati INTEGER,
    BarkodFiyat2 INTEGER,
    GrupAdi TEXT,
    URUN_RESIM TEXT,
    HIZLIBUTON_NO TEXT,
    BUTON_RENK TEXT,
    BirimSatisFiyati2 INTEGER,
    "LIMIT" INTEGER
);

-- The last bulk price change, for its undo: per product it changed, the two sale prices before and after.
-- The undo gives a product its earlier prices back only while it still has the prices the change set.
CREATE TABLE FiyatDegisikligi (
    UrunNo INTEGER PRIMARY KEY,
    EskiBirimSatisFiyati INTEGER,
    EskiBirimSatisFiyati2 INTEGER,
    YeniBirimSatisFiyati INTEGER,
    YeniBirimSatisFiyati2 INTEGER
);

-- The question of the last bulk price change, written with its rows in the same transaction: while this row is
-- there, the change can be taken back. Kapsam is the group's name or "Tüm Kategoriler", Oran the rate as typed.
CREATE TABLE FiyatDegisikligiKaydi (
    KayitNo INTEGER PRIMARY KEY CHECK (KayitNo = 1),
    Kapsam TEXT NOT NULL,
    Oran TEXT NOT NULL
);

-- Look-ups the program makes. Barcodes compare exactly; a quick-sale button carries at most one product.
CREATE INDEX Urunler_SeriNumarasi ON Urunler (SeriNumarasi);
CREATE UNIQUE INDEX Urunler_HIZLIBUTON_NO ON Urunler (HIZLIBUTON_NO) WHERE HIZLIBUTON_NO <> '';
CREATE INDEX SatilanUrunler_SatisNo ON SatilanUrunler (SatisNo);
CREATE INDEX SatilanUrunler_UrunNo_SatisTarihi ON SatilanUrunler (UrunNo, SatisTarihi);
CREATE INDEX Satislar_SatisTarihi ON Satislar (SatisTarihi);
CREATE INDEX Satislar_MusteriNo ON Satislar (MusteriNo);
CREATE INDEX Musteriler_AdiSoyadi ON Musteriler (AdiSoyadi);
CREATE INDEX Odemeler_MusteriNo_OdemeTarihi ON Odemeler (MusteriNo, OdemeTarihi);
CREATE INDEX Odemeler_OdemeTarihi ON Odemeler (OdemeTarihi);
CREATE INDEX MasrafGiderler_Tarih ON MasrafGiderler (Tarih);

-- Rows the program expects to find.
INSERT INTO Ureticiler (UreticiNo, UreticiAdi, Alan1, Alan2, Alan3, Alan4, Alan5) VALUES (1, '', 0, 0, 0, 0, 0);

INSERT INTO ANASAYFABUTONLAR (no, BUTON0, BUTON1, BUTON2, BUTON3, BUTON4, BUTON5, BUTON6, BUTON7,
                              BUTON8, BUTON9, BUTON10, BUTON11, BUTON12, BUTON13, BUTON14, BUTON15)
VALUES (1, '$00C56F21', '$00C56F21', '$00C56F21', '$00C56F21', '$00C56F21', '$00C56F21', '$00C56F21', '$00C56F21',
        '$00C56F21', '$00C56F21', '$00C56F21', '$00C56F21', '$00C56F21', '$00C56F21', '$00C56F21', '$00C56F21');

INSERT INTO PLUBASLIKTUSLARI (no, PLU1, PLU2, PLU3, PLU4, PLU5, PLU6, PLU7, PLU8, PLU9, PLU10, PLU11, PLU12, PLU13,
                              PLU14, PLURENK, PULUHIZLITUSLAR, ANYDESK_KONUM, WHATSAPP_ILETISIM, GOOGLE_DEGERLENDIR)
VALUES (1, 'GENEL', 'PULU 2', 'PULU 3', 'PULU 4', 'PULU 5', 'PULU 6', 'PULU 7', 'PULU 8', 'PULU 9', 'PULU 10',
        'PULU 11', 'PULU 12', 'PULU 13', 'PULU 14', 'clRed', '$00C56F21', '', '', '');

INSERT INTO Kategoriler (KategoriNo, KategoriAdi, KategoriKDVorani, FiyatlaSat, Kar) VALUES (1, 'GENEL', 0, 0, 0);
