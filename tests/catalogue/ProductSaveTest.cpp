/*
 * Tests saveProduct, which turns a ProductForm of typed text into a stored product, against the
 * CatalogueTest fixture's database. Each test builds a form with newForm and calls saveProduct
 * with a flag that is false for a new product and true for an update. It then checks the
 * SaveOutcome's saved flag, message, field or urunNo and reads the row back through products() or
 * productCount. The cases cover adding a product and updating one by its number. They also cover
 * updating a removed product, a barcode held by another product, refused amounts and text, and the
 * group number used when the group name is not found.
 */
#include "CatalogueFixture.h"

#include "catalogue/logic/ProductForm.h"

using namespace karven;
using namespace karven::test;

namespace {

// Fixed day passed as saveProduct's last argument in every test here.
const QDate Today(2024, 3, 5);

class ProductSave : public CatalogueTest
{
protected:
    // Builds a form that saves as a new product. Its sale price "55,75" uses a comma decimal
    // separator, which the first test expects stored as 55.75. The barcode parameter lets a test
    // make a second, distinct product.
    ProductForm newForm(const QString& barcode = QStringLiteral("8690001"))
    {
        ProductForm form;
        form.seriNumarasi = barcode;
        form.urunAdi = QStringLiteral("Çay 500 gr");
        form.group = QStringLiteral("İÇECEK");
        form.groupChosen = true;
        form.birimAlisFiyati = QStringLiteral("40");
        form.birimSatisFiyati = QStringLiteral("55,75");
        form.stoktakiBirimMiktari = QStringLiteral("12");
        return form;
    }

    // Counts every row of Urunler directly, so a test can show that a refused save wrote nothing.
    int productCount() const { return database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(); }
};

} // namespace

TEST_F(ProductSave, NewProductIsAddedWithTheChosenGroupsNumber)
{
    ProductForm form = newForm();
    form.KategoriNo = QStringLiteral("1"); // a number left from an earlier choice does not win over the name
    const SaveOutcome outcome = saveProduct(db(), form, false, Today);
    ASSERT_TRUE(outcome.saved) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("Yeni Stok Kaydedildi."));
    const std::optional<Product> p = products().byBarcode(QStringLiteral("8690001"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->UrunNo, outcome.urunNo);
    // Expects 3, the number the fixture's database gives the group named İÇECEK, and not the 1
    // left in form.KategoriNo.
    EXPECT_EQ(p->KategoriNo, 3);
    EXPECT_EQ(p->GrupAdi, QStringLiteral("İÇECEK"));
    EXPECT_EQ(p->BirimSatisFiyati, Currency::fromDecimalText(QStringLiteral("55.75")));
    // newForm sets no second sale price, and the saved one equals the sale price.
    EXPECT_EQ(p->BirimSatisFiyati2, p->BirimSatisFiyati);
    EXPECT_EQ(p->StoktakiBirimMiktari, Currency::fromUnits(12));
}

TEST_F(ProductSave, UpdateChangesTheProductByItsNumberAndKeepsItsButton)
{
    Product stored = addProduct(QStringLiteral("Eski Ad"), QStringLiteral("8690001"));
    // Raw SQL gives the product a quick button and a picture, so the test can check that an update
    // leaves these two columns as they were.
    database.exec(QStringLiteral("UPDATE Urunler SET HIZLIBUTON_NO = '12', URUN_RESIM = 'RESIMLER/buton12.jpg'"));
    // A second product with the same old name must stay untouched.
    addProduct(QStringLiteral("Eski Ad"), QStringLiteral("8690002"));

    ProductForm form = newForm(QStringLiteral("8690009")); // the barcode changes too
    // urunNo selects the row to update, which is why the barcode can change in the same save.
    form.urunNo = QString::number(stored.UrunNo);
    const SaveOutcome outcome = saveProduct(db(), form, true, Today);
    ASSERT_TRUE(outcome.saved) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("Stok Başarıyla Güncellendi."));
    const std::optional<Product> p = products().byId(stored.UrunNo);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->SeriNumarasi, QStringLiteral("8690009"));
    EXPECT_EQ(p->UrunAdi, QStringLiteral("Çay 500 gr"));
    EXPECT_EQ(p->HIZLIBUTON_NO, QStringLiteral("12"));
    EXPECT_EQ(p->URUN_RESIM, QStringLiteral("RESIMLER/buton12.jpg"));
    // Only the row with the given number changes; the other product sharing the old name keeps it.
    EXPECT_EQ(products().byBarcode(QStringLiteral("8690002"))->UrunAdi, QStringLiteral("Eski Ad"));
    EXPECT_EQ(productCount(), 2);
}

TEST_F(ProductSave, UpdateOfAProductDeletedMeanwhileWritesNothing)
{
    const Product stored = addProduct(QStringLiteral("Silinecek"), QStringLiteral("8690001"));
    // The row is removed before the save, so the update targets a product number no longer in
    // Urunler.
    ASSERT_TRUE(products().remove(stored.UrunNo));
    ProductForm form = newForm();
    form.urunNo = QString::number(stored.UrunNo);
    const SaveOutcome outcome = saveProduct(db(), form, true, Today);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Bu ürün artık kayıtlı değil, başka bir yerden silinmiş. Hiçbir şey kaydedilmedi."));
    // Zero rows shows that the failed update did not fall back to inserting a new product.
    EXPECT_EQ(productCount(), 0);
}

TEST_F(ProductSave, BarcodeOfAnotherProductIsRefused)
{
    addProduct(QStringLiteral("Şeker 1 kg"), QStringLiteral("8690001"));
    const Product mine = addProduct(QStringLiteral("Tuz"), QStringLiteral("8690002"));

    // A new product with an existing barcode is refused, the message names the owning product and
    // field marks the barcode input.
    const SaveOutcome added = saveProduct(db(), newForm(QStringLiteral("8690001")), false, Today);
    EXPECT_FALSE(added.saved);
    EXPECT_EQ(added.field, ProductField::Barcode);
    EXPECT_EQ(added.message,
              QStringLiteral("Bu barkod başka bir ürüne ait: Şeker 1 kg\r\nLütfen başka bir barkod giriniz."));

    ProductForm form = newForm(QStringLiteral("8690001"));
    form.urunNo = QString::number(mine.UrunNo);
    // Updating "mine" to the other product's barcode is refused too, and its stored barcode stays
    // 8690002.
    EXPECT_FALSE(saveProduct(db(), form, true, Today).saved);
    EXPECT_EQ(products().byId(mine.UrunNo)->SeriNumarasi, QStringLiteral("8690002"));

    // Its own barcode is no obstacle to an update.
    form.seriNumarasi = QStringLiteral("8690002");
    EXPECT_TRUE(saveProduct(db(), form, true, Today).saved);
    // The accepted update changed a row rather than adding one.
    EXPECT_EQ(productCount(), 2);
}

TEST_F(ProductSave, RefusedAmountsAndLongTextsWriteNothing)
{
    ProductForm form = newForm();
    // A dot decimal separator is refused; prices are read with a comma, as in newForm's "55,75".
    form.birimSatisFiyati = QStringLiteral("12.50");
    EXPECT_FALSE(saveProduct(db(), form, false, Today).saved);
    form = newForm();
    // 51 letters, one past the 50-letter limit the message states.
    form.urunAdi = QString(51, u'x');
    const SaveOutcome tooLong = saveProduct(db(), form, false, Today);
    EXPECT_FALSE(tooLong.saved);
    EXPECT_EQ(tooLong.message, QStringLiteral("Ürün adı en fazla 50 karakter olabilir."));
    EXPECT_EQ(productCount(), 0);
}

// With no group named ARTIK YOK, the save falls back to the number already in KategoriNo, here 2.
TEST_F(ProductSave, GroupGoneFallsBackToTheNumberSetEarlierOrOne)
{
    ProductForm form = newForm();
    form.group = QStringLiteral("ARTIK YOK");
    form.KategoriNo = QStringLiteral("2");
    ASSERT_TRUE(saveProduct(db(), form, false, Today).saved);
    EXPECT_EQ(products().byBarcode(form.seriNumarasi)->KategoriNo, 2);

    form = newForm(QStringLiteral("8690002"));
    form.group = QStringLiteral("ARTIK YOK");
    ASSERT_TRUE(saveProduct(db(), form, false, Today).saved);
    // With neither a known group nor a number in KategoriNo, category 1 is used.
    EXPECT_EQ(products().byBarcode(form.seriNumarasi)->KategoriNo, 1);
}
