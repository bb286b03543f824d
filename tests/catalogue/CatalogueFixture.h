#pragma once

#include "support/db/TestDatabase.h"

#include "data/ProductStore.h"
#include "support/db/ShopSeed.h"

#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace karven::test {

// A fresh shop database with a few groups, sizes and colours.
class CatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.error().isEmpty()) << database.error().toStdString();
        const ShopSeed seed(database.db());
        seed.group(QStringLiteral("GIDA"));
        seed.group(QStringLiteral("İÇECEK"));
        seed.sizes({QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
        seed.colours({QStringLiteral("Kırmızı"), QStringLiteral("Mavi")});
    }

    // Adds a product with a name, barcode and sale price (decimal text with ".").
    Product addProduct(const QString& name, const QString& barcode, const char* price = "10")
    {
        Product p;
        p.UrunAdi = name;
        p.SeriNumarasi = barcode;
        p.KategoriNo = 2;
        p.GrupAdi = QStringLiteral("GIDA");
        p.BirimSatisFiyati = Currency::fromDecimalText(QString::fromLatin1(price));
        p.BirimSatisFiyati2 = p.BirimSatisFiyati;
        p.StoktakiBirimMiktari = Currency::fromUnits(5);
        QString error;
        EXPECT_TRUE(products().insert(p, &error)) << error.toStdString();
        return p;
    }

    ProductStore products() const { return ProductStore(database.db()); }
    QSqlDatabase db() const { return database.db(); }

    // Closes the report preview that the next step opens, should it open one, and counts it: a preview is
    // modal and would otherwise be waited on.
    static void closeNextPreview(int* previews)
    {
        QTimer::singleShot(0, [previews] {
            if (auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++*previews;
                preview->accept();
            }
        });
    }

    // The whole message of a new workbook (baseName and six characters, in folder) that a read-only temporary
    // folder refused.
    static QRegularExpression readOnlyTemporaryFolderText(const QString& folder, const QString& baseName,
                                                          const QString& temporary)
    {
        return QRegularExpression(
            QStringLiteral("^%1[A-Za-z0-9]{6}%2$")
                .arg(QRegularExpression::escape(
                         QStringLiteral("Excel dosyası oluşturulamadı:\n%1/%2-").arg(folder, baseName)),
                     QRegularExpression::escape(QStringLiteral(".xlsx\nGeçici klasöre (%1) yazılamadı: bu klasöre ya "
                                                               "da dosyaya yazma izniniz yok.")
                                                    .arg(temporary))));
    }

    TestDatabase database;
};

} // namespace karven::test
