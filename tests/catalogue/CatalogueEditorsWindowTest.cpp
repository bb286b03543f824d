// The group, size and colour editors, driven through their widgets from the stock entry window that opens them.
#include "CatalogueFixture.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"

#include "catalogue/CatalogueListWindow.h"
#include "catalogue/UnitUrunKayit.h"
#include "platform/ScreenMetrics.h"

#include <QComboBox>
#include <QPointer>
#include <QTableView>

using namespace karven;
using namespace karven::test;

namespace {

// Fixture for the three editors. SetUp shows the stock entry window over the seeded database.
// openBy stores the opened editor in editor, and grid, listed, rowOf, save and caption all read
// that member, so each test must call openBy before using any of them.
class CatalogueEditors : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // The screen is fixed at 1024x768 before the stock entry window is created and shown, so
        // every run uses the same screen size.
        ScreenMetrics::setForTesting({QRect(0, 0, 1024, 768)});
        form = new TFormUrunKayit(db());
        form->show();
    }

    void TearDown() override
    {
        // Both members are QPointers and turn null if their widget is already gone. A test that
        // closed the editor itself therefore skips the close here, and the delete gets null.
        if (editor)
            editor->close();
        delete form;
        flushDeletes();
    }

    // Opens an editor by its button on the stock entry window.
    QWidget* openBy(const char* button, const QString& name)
    {
        click(form, button);
        editor = topLevel(name);
        // This is EXPECT rather than ASSERT, so openBy still returns null on failure. Callers that
        // go on to use the editor assert on the result themselves, as the first test does.
        EXPECT_NE(editor, nullptr) << name.toStdString();
        return editor;
    }

    QTableView* grid() const { return part<QTableView>(editor, "DBGrid1"); }
    // The group grid holds the key in column 0, the name in column 1 and the rate in column 2. By
    // default only the names are read, one per model row.
    QStringList listed(int column = 1) const
    {
        QStringList names;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            names << grid()->model()->index(row, column).data().toString();
        return names;
    }
    // Returns -1 when the name is not listed, because QStringList::indexOf matches exactly and is
    // case-sensitive.
    int rowOf(const QString& name) const { return int(listed().indexOf(name)); }
    void save() const { click(editor, "kaydet"); }
    // The save button's text shows the mode: "Kaydet" for a new entry, "Güncelle" while an entry
    // is loaded for change.
    QString caption() const { return part<QPushButton>(editor, "kaydet")->text(); }

    QPointer<TFormUrunKayit> form;
    QPointer<QWidget> editor;
};

} // namespace

// The stock entry window waits while an editor is open and lists what was added once it closes.
TEST_F(CatalogueEditors, StockEntryWaitsAndListsTheNewEntriesAfterTheClose)
{
    // Per editor: the button that opens it on the stock window, its window name, the stock
    // window's combo box that lists its entries, and its expected title.
    struct Case
    {
        const char* button;
        const char* window;
        const char* list;
        const char* title;
    };
    for (const Case& c : {Case{"BitBtn1", "formKategoriBilgileriD", "ComboKategoriler", "GRUP EKLE - LİSTELE"},
                          Case{"BitBtn6", "FormBedenler", "ComboBox1", "BEDEN EKLE - LİSTELE"},
                          Case{"BitBtn7", "FormRenkler", "ComboBox2", "RENK EKLE - LİSTELE"}}) {
        SCOPED_TRACE(c.window);
        ASSERT_NE(openBy(c.button, QString::fromLatin1(c.window)), nullptr);
        EXPECT_EQ(editor->windowTitle(), QString::fromUtf8(c.title));
        // The stock entry window stays disabled for as long as the editor is open.
        EXPECT_FALSE(form->isEnabled());
        type(editor, "kategoriAdi", QStringLiteral("Yeni Değer"));
        // Only the group editor has a rate field, and its save refuses an empty rate.
        if (QString::fromLatin1(c.window) == QStringLiteral("formKategoriBilgileriD"))
            type(editor, "kategoriKDVorani", QStringLiteral("8"));
        save();
        EXPECT_TRUE(listed().contains(QStringLiteral("Yeni Değer")));
        EXPECT_EQ(part<QComboBox>(form, c.list)->findText(QStringLiteral("Yeni Değer")), -1) << "read at the close";
        click(editor, "kapat");
        // flushDeletes runs after "kapat", so the editor's closing has finished before the stock
        // window is checked again.
        flushDeletes();
        EXPECT_TRUE(form->isEnabled());
        EXPECT_GE(part<QComboBox>(form, c.list)->findText(QStringLiteral("Yeni Değer")), 0);
    }
    // Prompts are never cleared in the loop, so the three save messages pile up in the order of
    // the cases.
    EXPECT_EQ(testPrompt().texts(),
              (QStringList{QStringLiteral("Yeni Grup Kaydedildi."), QStringLiteral("Yeni Beden Kaydedildi."),
                           QStringLiteral("Yeni Renk Kaydedildi.")}));
}

// Each check of the save stops it with its message and writes nothing.
TEST_F(CatalogueEditors, GroupSaveChecksTheNameTheRateAndDuplicates)
{
    openBy("BitBtn1", QStringLiteral("formKategoriBilgileriD"));
    const QStringList before = listed();
    struct Case
    {
        const char* name;
        const char* rate;
        const char* message;
    };
    // "gıda" is refused as a duplicate of the seeded GIDA, so the duplicate check ignores case as
    // Turkish writes it. The name "on sekiz" shows that a rate must be a number and must lie
    // between 0 and 100.
    for (const Case& c :
         {Case{"", "18", "Lütfen Grup Adını Giriniz."}, Case{"MEYVE", "", "Lütfen Grup KDV Oranını Giriniz."},
          Case{"MEYVE", "on sekiz", "\"on sekiz\" geçerli bir Grup KDV Oranı değil. Örn. ( 18 ) veya ( 7,5 )"},
          Case{"MEYVE", "101", "Grup KDV Oranı 0 ile 100 arasında olmalıdır."},
          Case{"gıda", "8", "Bu İsimde Bir Grup Zaten Mevcut Lütfen Farklı bir şekilde tekrar deneyiniz."}}) {
        // The prompts are cleared for each case, so each case expects exactly one message.
        testPrompt().clear();
        type(editor, "kategoriAdi", QString::fromUtf8(c.name));
        type(editor, "kategoriKDVorani", QString::fromUtf8(c.rate));
        save();
        EXPECT_EQ(testPrompt().texts(), QStringList{QString::fromUtf8(c.message)}) << c.name << " / " << c.rate;
    }
    // None of the refused saves added or changed a row.
    EXPECT_EQ(listed(), before);

    testPrompt().clear();
    type(editor, "kategoriAdi", QStringLiteral("MEYVE"));
    // A comma is accepted as the decimal mark, and the grid then shows the rate as "7,5".
    type(editor, "kategoriKDVorani", QStringLiteral("7,5"));
    save();
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Yeni Grup Kaydedildi.")});
    ASSERT_GE(rowOf(QStringLiteral("MEYVE")), 0);
    EXPECT_EQ(grid()->model()->index(rowOf(QStringLiteral("MEYVE")), 2).data().toString(), QStringLiteral("7,5"));
    EXPECT_TRUE(part<QLineEdit>(editor, "kategoriAdi")->text().isEmpty()) << "cleared for the next one";
}

// A double-clicked group loads for change; a rename to a name another group has is refused like an insert, and
// a rename reaches every product of the group.
TEST_F(CatalogueEditors, RenamedGroupKeepsItsProducts)
{
    // addProduct puts every product in GIDA (KategoriNo 2), with the barcode equal to the name.
    for (const QString& name : {QStringLiteral("Elma"), QStringLiteral("Armut"), QStringLiteral("Ayva")})
        addProduct(name, name);
    openBy("BitBtn1", QStringLiteral("formKategoriBilgileriD"));
    doubleClickRow(grid(), rowOf(QStringLiteral("GIDA")));
    EXPECT_EQ(caption(), QStringLiteral("Güncelle"));
    EXPECT_EQ(part<QLineEdit>(editor, "kategoriAdi")->text(), QStringLiteral("GIDA"));

    // "içecek" matches the existing İÇECEK, so a rename goes through the same case-blind duplicate
    // check as an insert.
    type(editor, "kategoriAdi", QStringLiteral("içecek"));
    save();
    EXPECT_EQ(
        testPrompt().texts(),
        QStringList{QStringLiteral("Bu İsimde Bir Grup Zaten Mevcut Lütfen Farklı bir şekilde tekrar deneyiniz.")});
    testPrompt().clear();
    type(editor, "kategoriAdi", QStringLiteral("MANAV"));
    save();
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Grup Başarıyla Güncellendi.")});
    EXPECT_EQ(caption(), QStringLiteral("Kaydet"));
    EXPECT_EQ(rowOf(QStringLiteral("GIDA")), -1);
    EXPECT_GE(rowOf(QStringLiteral("MANAV")), 0);
    // All three products were in GIDA, so each must now carry the new name.
    for (const Product& p : products().listing({}))
        EXPECT_EQ(p.GrupAdi, QStringLiteral("MANAV")) << p.UrunAdi.toStdString();
}

// A group deleted elsewhere while loaded for change is not added back by "Güncelle".
TEST_F(CatalogueEditors, UpdateOfAGroupDeletedMeanwhileAddsNothing)
{
    openBy("BitBtn1", QStringLiteral("formKategoriBilgileriD"));
    doubleClickRow(grid(), rowOf(QStringLiteral("İÇECEK")));
    // The key is read from column 0 before the row is deleted directly in the database, without
    // going through the editor.
    const qint64 key = grid()->model()->index(rowOf(QStringLiteral("İÇECEK")), 0).data().toLongLong();
    database.exec(QStringLiteral("DELETE FROM Kategoriler WHERE KategoriNo = %1").arg(key));
    type(editor, "kategoriAdi", QStringLiteral("SU"));
    save();
    ASSERT_EQ(testPrompt().texts().size(), 1);
    EXPECT_TRUE(testPrompt().texts().first().contains(QStringLiteral("silinmiş")))
        << testPrompt().texts().first().toStdString();
    // The refused update created no row under the new name.
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Kategoriler WHERE KategoriAdi = 'SU'")).toInt(), 0);
    EXPECT_EQ(caption(), QStringLiteral("Kaydet"));
}

// Only the exact weighed-goods group is protected from change; any unused entry may be deleted, a used one not.
TEST_F(CatalogueEditors, WeighedGroupIsNotLoadedAndUsedEntriesAreNotDeleted)
{
    // The product goes into GIDA, which makes GIDA a used group that cannot be deleted.
    addProduct(QStringLiteral("Elma"), QStringLiteral("1"));
    openBy("BitBtn1", QStringLiteral("formKategoriBilgileriD"));
    // Only the exact name is protected. The upper-case name with a suffix, added next to it, still
    // loads for change.
    for (const QString& name : {QStringLiteral("Terazili Ürün Grubu"), QStringLiteral("TERAZİLİ ÜRÜN GRUBU x")}) {
        type(editor, "kategoriAdi", name);
        type(editor, "kategoriKDVorani", QStringLiteral("1"));
        save();
    }
    testPrompt().clear();
    doubleClickRow(grid(), rowOf(QStringLiteral("Terazili Ürün Grubu")));
    EXPECT_EQ(testPrompt().texts(),
              QStringList{QStringLiteral("Grup Adı \"Terazili Ürün Grubu\" olan grup düzenlenemez.")});
    EXPECT_EQ(caption(), QStringLiteral("Kaydet"));
    doubleClickRow(grid(), rowOf(QStringLiteral("TERAZİLİ ÜRÜN GRUBU x")));
    EXPECT_EQ(caption(), QStringLiteral("Güncelle"));

    testPrompt().clear();
    // "sil" acts on the grid's current row, set here by its name cell.
    grid()->setCurrentIndex(grid()->model()->index(rowOf(QStringLiteral("GIDA")), 1));
    click(editor, "sil");
    EXPECT_EQ(testPrompt().texts(),
              QStringList{QStringLiteral("Bu Grubun Ürünleri Olduğundan Kayıtlardan Silmenize İzin Verilmedi.")});
    EXPECT_GE(rowOf(QStringLiteral("GIDA")), 0);
    grid()->setCurrentIndex(grid()->model()->index(rowOf(QStringLiteral("Terazili Ürün Grubu")), 1));
    click(editor, "sil");
    EXPECT_EQ(rowOf(QStringLiteral("Terazili Ürün Grubu")), -1);
}

// The grid takes no edits of its own: every change goes through the checked save.
TEST_F(CatalogueEditors, GridIsReadOnly)
{
    openBy("BitBtn6", QStringLiteral("FormBedenler"));
    // Editing is shut off both in the view's triggers and in the model's item flags.
    EXPECT_EQ(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(grid()->model()->flags(grid()->model()->index(0, 1)) & Qt::ItemIsEditable);
}

// A size or colour renamed in its editor is renamed on its products; search narrows by the start of the name.
TEST_F(CatalogueEditors, RenamedSizeAndColourFollowIntoTheProducts)
{
    // The shirt gets size M and colour Mavi. These are the entries renamed below.
    Product shirt = addProduct(QStringLiteral("Gömlek"), QStringLiteral("1"));
    shirt.beden = QStringLiteral("M");
    shirt.renk = QStringLiteral("Mavi");
    ASSERT_TRUE(products().update(shirt));
    struct Case
    {
        const char* button;
        const char* window;
        const char* from;
        const char* to;
    };
    for (const Case& c :
         {Case{"BitBtn6", "FormBedenler", "M", "Orta"}, Case{"BitBtn7", "FormRenkler", "Mavi", "Lacivert"}}) {
        openBy(c.button, QString::fromLatin1(c.window));
        // The search field takes the first letter: "M" leaves only M among S, M and L, and only
        // Mavi between Kırmızı and Mavi. The single match is therefore row 0.
        type(editor, "musteriAdi", QString::fromUtf8(c.from).left(1));
        EXPECT_EQ(listed(), QStringList{QString::fromUtf8(c.from)});
        doubleClickRow(grid(), 0);
        type(editor, "kategoriAdi", QString::fromUtf8(c.to));
        save();
        click(editor, "kapat");
        flushDeletes();
    }
    // The product is read back from the database, so the renames are checked as stored.
    const std::optional<Product> stored = products().byId(shirt.UrunNo);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->beden, QStringLiteral("Orta"));
    EXPECT_EQ(stored->renk, QStringLiteral("Lacivert"));
}
