-- Data kept from the rows of schema.sql: the product names' order and search columns with their trigram index, and
-- the per-day totals of sales, expenses and payments. karven-newdb runs this file after schema.sql; the program runs
-- it when it brings a file of version 1 up to date. Everything here is plain SQLite (3.34 or newer: FTS5 with the
-- trigram tokenizer), so the sqlite3 shell, Python and database browsers can read, check and change the rows, and the
-- triggers keep this data true whoever writes them.
--
-- A day is the first ten characters of a row's date ("2024-03-05" of "2024-03-05 14:07:09"), '' for a row without
-- one. Money as in schema.sql (ten-thousandths); Maliyet is quantity × price, so in hundred-millionths.

-- Product names. The program writes UrunAdiSira (the name's Turkish alphabet order as bytes: a plain index gives the
-- order, and names with equal keys, which differ only in letter case or accents, are ordered by the name) and
-- UrunAdiArama (the name in lower case by Turkish rules) whenever it writes a name. A product that another tool adds
-- or renames is listed in UrunAdiYenilenecek, and the program writes its two columns when it next opens the file.
CREATE TABLE UrunAdiYenilenecek (
    UrunNo INTEGER PRIMARY KEY
);

CREATE INDEX Urunler_UrunAdiSira ON Urunler (UrunAdiSira);

-- Every three letters of UrunAdiArama, for finding names that contain a text of three letters or more without
-- reading every name. It mirrors UrunAdiArama row by row (the triggers below); it keeps no copy of the names.
CREATE VIRTUAL TABLE UrunAdiDizini USING fts5(
    UrunAdiArama, content = 'Urunler', content_rowid = 'UrunNo', tokenize = 'trigram case_sensitive 1', detail = 'none'
);

CREATE TRIGGER Urunler_AdiEklendi AFTER INSERT ON Urunler
BEGIN
    INSERT OR IGNORE INTO UrunAdiYenilenecek (UrunNo) VALUES (NEW.UrunNo);
    INSERT INTO UrunAdiDizini (rowid, UrunAdiArama)
    SELECT NEW.UrunNo, NEW.UrunAdiArama WHERE NEW.UrunAdiArama IS NOT NULL;
END;

CREATE TRIGGER Urunler_AdiDegisti AFTER UPDATE OF UrunAdi ON Urunler
WHEN NEW.UrunAdi IS NOT OLD.UrunAdi
BEGIN
    INSERT OR IGNORE INTO UrunAdiYenilenecek (UrunNo) VALUES (NEW.UrunNo);
END;

CREATE TRIGGER Urunler_AramaDegisti AFTER UPDATE OF UrunNo, UrunAdiArama ON Urunler
WHEN NEW.UrunNo IS NOT OLD.UrunNo OR NEW.UrunAdiArama IS NOT OLD.UrunAdiArama
BEGIN
    INSERT INTO UrunAdiDizini (UrunAdiDizini, rowid, UrunAdiArama)
    SELECT 'delete', OLD.UrunNo, OLD.UrunAdiArama WHERE OLD.UrunAdiArama IS NOT NULL;
    INSERT INTO UrunAdiDizini (rowid, UrunAdiArama)
    SELECT NEW.UrunNo, NEW.UrunAdiArama WHERE NEW.UrunAdiArama IS NOT NULL;
END;

CREATE TRIGGER Urunler_AdiSilindi AFTER DELETE ON Urunler
BEGIN
    DELETE FROM UrunAdiYenilenecek WHERE UrunNo = OLD.UrunNo;
    INSERT INTO UrunAdiDizini (UrunAdiDizini, rowid, UrunAdiArama)
    SELECT 'delete', OLD.UrunNo, OLD.UrunAdiArama WHERE OLD.UrunAdiArama IS NOT NULL;
END;

-- The sale screen shows its quick-sale buttons from here alone: a few hundred entries, not a page of the product
-- table for each.
CREATE INDEX Urunler_Butonlar ON Urunler (HIZLIBUTON_NO, UrunAdi, BirimSatisFiyati, BirimSatisFiyati2, URUN_RESIM,
                                          BUTON_RENK) WHERE HIZLIBUTON_NO <> '';

-- The low-stock list reads its products from here alone: those with a limit, in UrunNo order, with every column
-- the list shows.
CREATE INDEX Urunler_LIMIT ON Urunler (UrunNo, "LIMIT", StoktakiBirimMiktari, SeriNumarasi, UrunAdi, GrupAdi,
                                       BirimAlisFiyati, BirimSatisFiyati, BirimSatisFiyati2) WHERE "LIMIT" > 0;

-- Sales per day, payment type and user type (Satislar.SatisTipi and KullaniciTipi as written, '' for none): the
-- number of sales, Σ ToplamTutar and Σ Kazanc (the discounts).
CREATE TABLE GunlukSatislar (
    Tarih TEXT NOT NULL,
    SatisTipi TEXT NOT NULL,
    KullaniciTipi TEXT NOT NULL,
    SatisSayisi INTEGER NOT NULL,
    ToplamTutar INTEGER NOT NULL,
    Kazanc INTEGER NOT NULL,
    PRIMARY KEY (Tarih, SatisTipi, KullaniciTipi)
) WITHOUT ROWID;

-- The cost of the lines of each day's sales (by the sale's day; a line whose sale is gone counts nowhere):
-- Σ BirimAdedi × the purchase price recorded on the line, or, where it records none, the product's purchase price
-- as it stands now (0 when the product is gone). GunlukFiyatsizSatirlar holds, per product and day, the quantity
-- of those lines without a recorded price, so that a change of a product's purchase price moves the cost of the
-- days it was sold on.
CREATE TABLE GunlukMaliyet (
    Tarih TEXT NOT NULL PRIMARY KEY,
    SatirSayisi INTEGER NOT NULL,
    Maliyet INTEGER NOT NULL
) WITHOUT ROWID;

CREATE TABLE GunlukFiyatsizSatirlar (
    UrunNo INTEGER NOT NULL,
    Tarih TEXT NOT NULL,
    SatirSayisi INTEGER NOT NULL,
    BirimAdedi INTEGER NOT NULL,
    PRIMARY KEY (UrunNo, Tarih)
) WITHOUT ROWID;

-- Debt payments (Odemeler, by OdemeTarihi) and expenses (MasrafGiderler, by Tarih) per day.
CREATE TABLE GunlukOdemeler (
    Tarih TEXT NOT NULL PRIMARY KEY,
    OdemeSayisi INTEGER NOT NULL,
    OdemeMiktari INTEGER NOT NULL
) WITHOUT ROWID;

CREATE TABLE GunlukGiderler (
    Tarih TEXT NOT NULL PRIMARY KEY,
    GiderSayisi INTEGER NOT NULL,
    Miktar INTEGER NOT NULL
) WITHOUT ROWID;

-- Sale headers. A row that leaves its day, type or user takes its figures along; a sale that changes day or number
-- takes the cost of its lines along (lines written before their sale start counting when it arrives).
CREATE TRIGGER Satislar_GunlukEklendi AFTER INSERT ON Satislar
BEGIN
    INSERT INTO GunlukSatislar (Tarih, SatisTipi, KullaniciTipi, SatisSayisi, ToplamTutar, Kazanc)
    VALUES (COALESCE(substr(NEW.SatisTarihi, 1, 10), ''), COALESCE(NEW.SatisTipi, ''), COALESCE(NEW.KullaniciTipi, ''),
            1, COALESCE(NEW.ToplamTutar, 0), COALESCE(NEW.Kazanc, 0))
    ON CONFLICT (Tarih, SatisTipi, KullaniciTipi) DO UPDATE SET
        SatisSayisi = SatisSayisi + 1, ToplamTutar = ToplamTutar + excluded.ToplamTutar,
        Kazanc = Kazanc + excluded.Kazanc;
END;

CREATE TRIGGER Satislar_GunlukSilindi AFTER DELETE ON Satislar
BEGIN
    UPDATE GunlukSatislar
    SET SatisSayisi = SatisSayisi - 1, ToplamTutar = ToplamTutar - COALESCE(OLD.ToplamTutar, 0),
        Kazanc = Kazanc - COALESCE(OLD.Kazanc, 0)
    WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '') AND SatisTipi = COALESCE(OLD.SatisTipi, '')
      AND KullaniciTipi = COALESCE(OLD.KullaniciTipi, '');
    DELETE FROM GunlukSatislar
    WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '') AND SatisTipi = COALESCE(OLD.SatisTipi, '')
      AND KullaniciTipi = COALESCE(OLD.KullaniciTipi, '') AND SatisSayisi = 0;
END;

CREATE TRIGGER Satislar_GunlukDegisti
AFTER UPDATE OF SatisNo, SatisTarihi, ToplamTutar, Kazanc, KullaniciTipi, SatisTipi ON Satislar
BEGIN
    UPDATE GunlukSatislar
    SET SatisSayisi = SatisSayisi - 1, ToplamTutar = ToplamTutar - COALESCE(OLD.ToplamTutar, 0),
        Kazanc = Kazanc - COALESCE(OLD.Kazanc, 0)
    WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '') AND SatisTipi = COALESCE(OLD.SatisTipi, '')
      AND KullaniciTipi = COALESCE(OLD.KullaniciTipi, '');
    DELETE FROM GunlukSatislar
    WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '') AND SatisTipi = COALESCE(OLD.SatisTipi, '')
      AND KullaniciTipi = COALESCE(OLD.KullaniciTipi, '') AND SatisSayisi = 0;
    INSERT INTO GunlukSatislar (Tarih, SatisTipi, KullaniciTipi, SatisSayisi, ToplamTutar, Kazanc)
    VALUES (COALESCE(substr(NEW.SatisTarihi, 1, 10), ''), COALESCE(NEW.SatisTipi, ''), COALESCE(NEW.KullaniciTipi, ''),
            1, COALESCE(NEW.ToplamTutar, 0), COALESCE(NEW.Kazanc, 0))
    ON CONFLICT (Tarih, SatisTipi, KullaniciTipi) DO UPDATE SET
        SatisSayisi = SatisSayisi + 1, ToplamTutar = ToplamTutar + excluded.ToplamTutar,
        Kazanc = Kazanc + excluded.Kazanc;
END;

-- The cost of one line, as the lines' triggers below and the sales' triggers write it.
CREATE VIEW SatirMaliyetleri AS
SELECT l.UrunSatisNo, l.SatisNo, l.UrunNo, l.BirimAdedi, l.BirimAlisFiyati,
       COALESCE(l.BirimAdedi * COALESCE(l.BirimAlisFiyati,
                                        (SELECT u.BirimAlisFiyati FROM Urunler u WHERE u.UrunNo = l.UrunNo), 0),
                0) AS Maliyet
FROM SatilanUrunler l;

CREATE TRIGGER Satislar_MaliyetEklendi AFTER INSERT ON Satislar
BEGIN
    INSERT INTO GunlukMaliyet (Tarih, SatirSayisi, Maliyet)
    SELECT COALESCE(substr(NEW.SatisTarihi, 1, 10), ''), COUNT(*), SUM(Maliyet) FROM SatirMaliyetleri
    WHERE SatisNo = NEW.SatisNo HAVING COUNT(*) > 0
    ON CONFLICT (Tarih) DO UPDATE SET
        SatirSayisi = SatirSayisi + excluded.SatirSayisi, Maliyet = Maliyet + excluded.Maliyet;
    INSERT INTO GunlukFiyatsizSatirlar (UrunNo, Tarih, SatirSayisi, BirimAdedi)
    SELECT UrunNo, COALESCE(substr(NEW.SatisTarihi, 1, 10), ''), COUNT(*), SUM(COALESCE(BirimAdedi, 0))
    FROM SatilanUrunler WHERE SatisNo = NEW.SatisNo AND BirimAlisFiyati IS NULL AND UrunNo IS NOT NULL
    GROUP BY UrunNo
    ON CONFLICT (UrunNo, Tarih) DO UPDATE SET
        SatirSayisi = SatirSayisi + excluded.SatirSayisi, BirimAdedi = BirimAdedi + excluded.BirimAdedi;
END;

CREATE TRIGGER Satislar_MaliyetSilindi AFTER DELETE ON Satislar
BEGIN
    UPDATE GunlukMaliyet
    SET SatirSayisi = SatirSayisi - (SELECT COUNT(*) FROM SatilanUrunler WHERE SatisNo = OLD.SatisNo),
        Maliyet = Maliyet - (SELECT COALESCE(SUM(Maliyet), 0) FROM SatirMaliyetleri WHERE SatisNo = OLD.SatisNo)
    WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '');
    DELETE FROM GunlukMaliyet WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '') AND SatirSayisi = 0;
    UPDATE GunlukFiyatsizSatirlar
    SET SatirSayisi = SatirSayisi - (SELECT COUNT(*) FROM SatilanUrunler l WHERE l.SatisNo = OLD.SatisNo
                                         AND l.BirimAlisFiyati IS NULL AND l.UrunNo = GunlukFiyatsizSatirlar.UrunNo),
        BirimAdedi = BirimAdedi - (SELECT SUM(COALESCE(l.BirimAdedi, 0)) FROM SatilanUrunler l
                                   WHERE l.SatisNo = OLD.SatisNo AND l.BirimAlisFiyati IS NULL
                                     AND l.UrunNo = GunlukFiyatsizSatirlar.UrunNo)
    WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '')
      AND UrunNo IN (SELECT UrunNo FROM SatilanUrunler WHERE SatisNo = OLD.SatisNo AND BirimAlisFiyati IS NULL);
    DELETE FROM GunlukFiyatsizSatirlar
    WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '') AND SatirSayisi = 0
      AND UrunNo IN (SELECT UrunNo FROM SatilanUrunler WHERE SatisNo = OLD.SatisNo AND BirimAlisFiyati IS NULL);
END;

CREATE TRIGGER Satislar_MaliyetTasindi AFTER UPDATE OF SatisNo, SatisTarihi ON Satislar
WHEN NEW.SatisNo IS NOT OLD.SatisNo
  OR COALESCE(substr(NEW.SatisTarihi, 1, 10), '') IS NOT COALESCE(substr(OLD.SatisTarihi, 1, 10), '')
BEGIN
    UPDATE GunlukMaliyet
    SET SatirSayisi = SatirSayisi - (SELECT COUNT(*) FROM SatilanUrunler WHERE SatisNo = OLD.SatisNo),
        Maliyet = Maliyet - (SELECT COALESCE(SUM(Maliyet), 0) FROM SatirMaliyetleri WHERE SatisNo = OLD.SatisNo)
    WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '');
    DELETE FROM GunlukMaliyet WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '') AND SatirSayisi = 0;
    UPDATE GunlukFiyatsizSatirlar
    SET SatirSayisi = SatirSayisi - (SELECT COUNT(*) FROM SatilanUrunler l WHERE l.SatisNo = OLD.SatisNo
                                         AND l.BirimAlisFiyati IS NULL AND l.UrunNo = GunlukFiyatsizSatirlar.UrunNo),
        BirimAdedi = BirimAdedi - (SELECT SUM(COALESCE(l.BirimAdedi, 0)) FROM SatilanUrunler l
                                   WHERE l.SatisNo = OLD.SatisNo AND l.BirimAlisFiyati IS NULL
                                     AND l.UrunNo = GunlukFiyatsizSatirlar.UrunNo)
    WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '')
      AND UrunNo IN (SELECT UrunNo FROM SatilanUrunler WHERE SatisNo = OLD.SatisNo AND BirimAlisFiyati IS NULL);
    DELETE FROM GunlukFiyatsizSatirlar
    WHERE Tarih = COALESCE(substr(OLD.SatisTarihi, 1, 10), '') AND SatirSayisi = 0
      AND UrunNo IN (SELECT UrunNo FROM SatilanUrunler WHERE SatisNo = OLD.SatisNo AND BirimAlisFiyati IS NULL);
    INSERT INTO GunlukMaliyet (Tarih, SatirSayisi, Maliyet)
    SELECT COALESCE(substr(NEW.SatisTarihi, 1, 10), ''), COUNT(*), SUM(Maliyet) FROM SatirMaliyetleri
    WHERE SatisNo = NEW.SatisNo HAVING COUNT(*) > 0
    ON CONFLICT (Tarih) DO UPDATE SET
        SatirSayisi = SatirSayisi + excluded.SatirSayisi, Maliyet = Maliyet + excluded.Maliyet;
    INSERT INTO GunlukFiyatsizSatirlar (UrunNo, Tarih, SatirSayisi, BirimAdedi)
    SELECT UrunNo, COALESCE(substr(NEW.SatisTarihi, 1, 10), ''), COUNT(*), SUM(COALESCE(BirimAdedi, 0))
    FROM SatilanUrunler WHERE SatisNo = NEW.SatisNo AND BirimAlisFiyati IS NULL AND UrunNo IS NOT NULL
    GROUP BY UrunNo
    ON CONFLICT (UrunNo, Tarih) DO UPDATE SET
        SatirSayisi = SatirSayisi + excluded.SatirSayisi, BirimAdedi = BirimAdedi + excluded.BirimAdedi;
END;

-- Sale lines: each line adds its cost to its sale's day.
CREATE TRIGGER SatilanUrunler_GunlukEklendi AFTER INSERT ON SatilanUrunler
BEGIN
    INSERT INTO GunlukMaliyet (Tarih, SatirSayisi, Maliyet)
    SELECT COALESCE(substr(s.SatisTarihi, 1, 10), ''), 1, m.Maliyet
    FROM Satislar s, SatirMaliyetleri m WHERE s.SatisNo = NEW.SatisNo AND m.UrunSatisNo = NEW.UrunSatisNo
    ON CONFLICT (Tarih) DO UPDATE SET SatirSayisi = SatirSayisi + 1, Maliyet = Maliyet + excluded.Maliyet;
    INSERT INTO GunlukFiyatsizSatirlar (UrunNo, Tarih, SatirSayisi, BirimAdedi)
    SELECT NEW.UrunNo, COALESCE(substr(SatisTarihi, 1, 10), ''), 1, COALESCE(NEW.BirimAdedi, 0) FROM Satislar
    WHERE SatisNo = NEW.SatisNo AND NEW.BirimAlisFiyati IS NULL AND NEW.UrunNo IS NOT NULL
    ON CONFLICT (UrunNo, Tarih) DO UPDATE SET
        SatirSayisi = SatirSayisi + 1, BirimAdedi = BirimAdedi + excluded.BirimAdedi;
END;

CREATE TRIGGER SatilanUrunler_GunlukSilindi AFTER DELETE ON SatilanUrunler
BEGIN
    UPDATE GunlukMaliyet
    SET SatirSayisi = SatirSayisi - 1,
        Maliyet = Maliyet - COALESCE(OLD.BirimAdedi * COALESCE(OLD.BirimAlisFiyati,
                                                             (SELECT BirimAlisFiyati FROM Urunler
                                                              WHERE UrunNo = OLD.UrunNo), 0), 0)
    WHERE Tarih = (SELECT COALESCE(substr(SatisTarihi, 1, 10), '') FROM Satislar WHERE SatisNo = OLD.SatisNo);
    DELETE FROM GunlukMaliyet
    WHERE Tarih = (SELECT COALESCE(substr(SatisTarihi, 1, 10), '') FROM Satislar WHERE SatisNo = OLD.SatisNo)
      AND SatirSayisi = 0;
    UPDATE GunlukFiyatsizSatirlar
    SET SatirSayisi = SatirSayisi - 1, BirimAdedi = BirimAdedi - COALESCE(OLD.BirimAdedi, 0)
    WHERE UrunNo = OLD.UrunNo AND OLD.BirimAlisFiyati IS NULL
      AND Tarih = (SELECT COALESCE(substr(SatisTarihi, 1, 10), '') FROM Satislar WHERE SatisNo = OLD.SatisNo);
    DELETE FROM GunlukFiyatsizSatirlar
    WHERE UrunNo = OLD.UrunNo AND SatirSayisi = 0
      AND Tarih = (SELECT COALESCE(substr(SatisTarihi, 1, 10), '') FROM Satislar WHERE SatisNo = OLD.SatisNo);
END;

CREATE TRIGGER SatilanUrunler_GunlukDegisti
AFTER UPDATE OF UrunSatisNo, SatisNo, UrunNo, BirimAdedi, BirimAlisFiyati ON SatilanUrunler
BEGIN
    UPDATE GunlukMaliyet
    SET SatirSayisi = SatirSayisi - 1,
        Maliyet = Maliyet - COALESCE(OLD.BirimAdedi * COALESCE(OLD.BirimAlisFiyati,
                                                             (SELECT BirimAlisFiyati FROM Urunler
                                                              WHERE UrunNo = OLD.UrunNo), 0), 0)
    WHERE Tarih = (SELECT COALESCE(substr(SatisTarihi, 1, 10), '') FROM Satislar WHERE SatisNo = OLD.SatisNo);
    DELETE FROM GunlukMaliyet
    WHERE Tarih = (SELECT COALESCE(substr(SatisTarihi, 1, 10), '') FROM Satislar WHERE SatisNo = OLD.SatisNo)
      AND SatirSayisi = 0;
    UPDATE GunlukFiyatsizSatirlar
    SET SatirSayisi = SatirSayisi - 1, BirimAdedi = BirimAdedi - COALESCE(OLD.BirimAdedi, 0)
    WHERE UrunNo = OLD.UrunNo AND OLD.BirimAlisFiyati IS NULL
      AND Tarih = (SELECT COALESCE(substr(SatisTarihi, 1, 10), '') FROM Satislar WHERE SatisNo = OLD.SatisNo);
    DELETE FROM GunlukFiyatsizSatirlar
    WHERE UrunNo = OLD.UrunNo AND SatirSayisi = 0
      AND Tarih = (SELECT COALESCE(substr(SatisTarihi, 1, 10), '') FROM Satislar WHERE SatisNo = OLD.SatisNo);
    INSERT INTO GunlukMaliyet (Tarih, SatirSayisi, Maliyet)
    SELECT COALESCE(substr(s.SatisTarihi, 1, 10), ''), 1, m.Maliyet
    FROM Satislar s, SatirMaliyetleri m WHERE s.SatisNo = NEW.SatisNo AND m.UrunSatisNo = NEW.UrunSatisNo
    ON CONFLICT (Tarih) DO UPDATE SET SatirSayisi = SatirSayisi + 1, Maliyet = Maliyet + excluded.Maliyet;
    INSERT INTO GunlukFiyatsizSatirlar (UrunNo, Tarih, SatirSayisi, BirimAdedi)
    SELECT NEW.UrunNo, COALESCE(substr(SatisTarihi, 1, 10), ''), 1, COALESCE(NEW.BirimAdedi, 0) FROM Satislar
    WHERE SatisNo = NEW.SatisNo AND NEW.BirimAlisFiyati IS NULL AND NEW.UrunNo IS NOT NULL
    ON CONFLICT (UrunNo, Tarih) DO UPDATE SET
        SatirSayisi = SatirSayisi + 1, BirimAdedi = BirimAdedi + excluded.BirimAdedi;
END;

-- Products: the cost of lines without a recorded price follows the product's purchase price.
CREATE TRIGGER Urunler_MaliyetEklendi AFTER INSERT ON Urunler
BEGIN
    UPDATE GunlukMaliyet
    SET Maliyet = Maliyet + (SELECT f.BirimAdedi FROM GunlukFiyatsizSatirlar f
                             WHERE f.UrunNo = NEW.UrunNo AND f.Tarih = GunlukMaliyet.Tarih)
                            * COALESCE(NEW.BirimAlisFiyati, 0)
    WHERE Tarih IN (SELECT Tarih FROM GunlukFiyatsizSatirlar WHERE UrunNo = NEW.UrunNo);
END;

CREATE TRIGGER Urunler_MaliyetSilindi AFTER DELETE ON Urunler
BEGIN
    UPDATE GunlukMaliyet
    SET Maliyet = Maliyet - (SELECT f.BirimAdedi FROM GunlukFiyatsizSatirlar f
                             WHERE f.UrunNo = OLD.UrunNo AND f.Tarih = GunlukMaliyet.Tarih)
                            * COALESCE(OLD.BirimAlisFiyati, 0)
    WHERE Tarih IN (SELECT Tarih FROM GunlukFiyatsizSatirlar WHERE UrunNo = OLD.UrunNo);
END;

CREATE TRIGGER Urunler_MaliyetDegisti AFTER UPDATE OF UrunNo, BirimAlisFiyati ON Urunler
WHEN NEW.UrunNo IS NOT OLD.UrunNo OR NEW.BirimAlisFiyati IS NOT OLD.BirimAlisFiyati
BEGIN
    UPDATE GunlukMaliyet
    SET Maliyet = Maliyet - (SELECT f.BirimAdedi FROM GunlukFiyatsizSatirlar f
                             WHERE f.UrunNo = OLD.UrunNo AND f.Tarih = GunlukMaliyet.Tarih)
                            * COALESCE(OLD.BirimAlisFiyati, 0)
    WHERE Tarih IN (SELECT Tarih FROM GunlukFiyatsizSatirlar WHERE UrunNo = OLD.UrunNo);
    UPDATE GunlukMaliyet
    SET Maliyet = Maliyet + (SELECT f.BirimAdedi FROM GunlukFiyatsizSatirlar f
                             WHERE f.UrunNo = NEW.UrunNo AND f.Tarih = GunlukMaliyet.Tarih)
                            * COALESCE(NEW.BirimAlisFiyati, 0)
    WHERE Tarih IN (SELECT Tarih FROM GunlukFiyatsizSatirlar WHERE UrunNo = NEW.UrunNo);
END;

-- Debt payments and expenses.
CREATE TRIGGER Odemeler_GunlukEklendi AFTER INSERT ON Odemeler
BEGIN
    INSERT INTO GunlukOdemeler (Tarih, OdemeSayisi, OdemeMiktari)
    VALUES (COALESCE(substr(NEW.OdemeTarihi, 1, 10), ''), 1, COALESCE(NEW.OdemeMiktari, 0))
    ON CONFLICT (Tarih) DO UPDATE SET
        OdemeSayisi = OdemeSayisi + 1, OdemeMiktari = OdemeMiktari + excluded.OdemeMiktari;
END;

CREATE TRIGGER Odemeler_GunlukSilindi AFTER DELETE ON Odemeler
BEGIN
    UPDATE GunlukOdemeler
    SET OdemeSayisi = OdemeSayisi - 1, OdemeMiktari = OdemeMiktari - COALESCE(OLD.OdemeMiktari, 0)
    WHERE Tarih = COALESCE(substr(OLD.OdemeTarihi, 1, 10), '');
    DELETE FROM GunlukOdemeler WHERE Tarih = COALESCE(substr(OLD.OdemeTarihi, 1, 10), '') AND OdemeSayisi = 0;
END;

CREATE TRIGGER Odemeler_GunlukDegisti AFTER UPDATE OF OdemeTarihi, OdemeMiktari ON Odemeler
BEGIN
    UPDATE GunlukOdemeler
    SET OdemeSayisi = OdemeSayisi - 1, OdemeMiktari = OdemeMiktari - COALESCE(OLD.OdemeMiktari, 0)
    WHERE Tarih = COALESCE(substr(OLD.OdemeTarihi, 1, 10), '');
    DELETE FROM GunlukOdemeler WHERE Tarih = COALESCE(substr(OLD.OdemeTarihi, 1, 10), '') AND OdemeSayisi = 0;
    INSERT INTO GunlukOdemeler (Tarih, OdemeSayisi, OdemeMiktari)
    VALUES (COALESCE(substr(NEW.OdemeTarihi, 1, 10), ''), 1, COALESCE(NEW.OdemeMiktari, 0))
    ON CONFLICT (Tarih) DO UPDATE SET
        OdemeSayisi = OdemeSayisi + 1, OdemeMiktari = OdemeMiktari + excluded.OdemeMiktari;
END;

CREATE TRIGGER MasrafGiderler_GunlukEklendi AFTER INSERT ON MasrafGiderler
BEGIN
    INSERT INTO GunlukGiderler (Tarih, GiderSayisi, Miktar)
    VALUES (COALESCE(substr(NEW.Tarih, 1, 10), ''), 1, COALESCE(NEW.Miktar, 0))
    ON CONFLICT (Tarih) DO UPDATE SET GiderSayisi = GiderSayisi + 1, Miktar = Miktar + excluded.Miktar;
END;

CREATE TRIGGER MasrafGiderler_GunlukSilindi AFTER DELETE ON MasrafGiderler
BEGIN
    UPDATE GunlukGiderler SET GiderSayisi = GiderSayisi - 1, Miktar = Miktar - COALESCE(OLD.Miktar, 0)
    WHERE Tarih = COALESCE(substr(OLD.Tarih, 1, 10), '');
    DELETE FROM GunlukGiderler WHERE Tarih = COALESCE(substr(OLD.Tarih, 1, 10), '') AND GiderSayisi = 0;
END;

CREATE TRIGGER MasrafGiderler_GunlukDegisti AFTER UPDATE OF Tarih, Miktar ON MasrafGiderler
BEGIN
    UPDATE GunlukGiderler SET GiderSayisi = GiderSayisi - 1, Miktar = Miktar - COALESCE(OLD.Miktar, 0)
    WHERE Tarih = COALESCE(substr(OLD.Tarih, 1, 10), '');
    DELETE FROM GunlukGiderler WHERE Tarih = COALESCE(substr(OLD.Tarih, 1, 10), '') AND GiderSayisi = 0;
    INSERT INTO GunlukGiderler (Tarih, GiderSayisi, Miktar)
    VALUES (COALESCE(substr(NEW.Tarih, 1, 10), ''), 1, COALESCE(NEW.Miktar, 0))
    ON CONFLICT (Tarih) DO UPDATE SET GiderSayisi = GiderSayisi + 1, Miktar = Miktar + excluded.Miktar;
END;

PRAGMA user_version = 3;
