// The quick-sale button menu through the real widgets: a right press on a button, an item of its menu, the
// product list in button mode, the picture file dialog and the colour editor.
#include "SaleScreenFixture.h"
#include "platform/FileWriter.h"

#include "quicksale/HexaColorPicker.h"
#include "quicksale/QuickSaleButton.h"
#include "quicksale/QuickSaleGrid.h"
#include "sale/SaleScreenWiring.h"
#include "support/Hang.h"

#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTableView>

using namespace karven;
using namespace karven::test;

namespace {

class ButtonMenuTest : public SaleScreenTest
{
protected:
    TFormUrunSatis& showWired()
    {
        TFormUrunSatis& screen = show();
        connectSaleScreenWindows(screen);
        return screen;
    }

    QuickSaleButton* button(int number) const { return m_screen->quickSaleGrid()->button(number); }

    // A right press on the button, then a click on the menu item.
    void choose(int number, const char* item) const
    {
        QTest::mouseClick(button(number), Qt::RightButton);
        auto* menu = child<QMenu>("PopupMenu2");
        ASSERT_TRUE(menu->isVisible());
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QLatin1String(item)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        ADD_FAILURE() << "no item " << item;
    }

    // Double-clicks the product of that name in the open product list.
    void pickInList(const QString& name) const
    {
        QWidget* list = topLevel(QStringLiteral("FormURUN_LISTESI"));
        ASSERT_NE(list, nullptr);
        auto* grid = list->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 1).data().toString() == name) {
                doubleClickRow(grid, row);
                flushDeletes();
                return;
            }
        }
        ADD_FAILURE() << "not listed: " << name.toStdString();
    }

    QString stored(const QString& column, const QString& name) const
    {
        return scalar(QStringLiteral("SELECT %1 FROM Urunler WHERE UrunAdi = '%2'").arg(column, name)).toString();
    }
};

TEST_F(ButtonMenuTest, YesOnAnEmptyButtonAndADoubleClickPutTheProductOnIt)
{
    addProduct(QStringLiteral("SİMİT"), "1", 50000);
    addProduct(QStringLiteral("AYRAN"), "2", 75000);
    TFormUrunSatis& screen = showWired();

    prompt().setNextAnswer(true);
    choose(12, "N2");
    EXPECT_EQ(prompt().texts(), QStringList{QStringLiteral("Ürünü olan butona Ürün eklemek ister misiniz?")});
    EXPECT_EQ(prompt().shown().first().title, QStringLiteral("HIZLI SATIŞ BUTONA ÜRÜN EKLE"));
    ASSERT_NE(topLevel(QStringLiteral("FormURUN_LISTESI")), nullptr);
    EXPECT_TRUE(screen.isEnabled()); // the till stays usable while the list is open

    pickInList(QStringLiteral("SİMİT"));
    EXPECT_EQ(topLevel(QStringLiteral("FormURUN_LISTESI")), nullptr);
    EXPECT_EQ(button(12)->caption(), QStringLiteral("SİMİT\r\n5,00"));
    EXPECT_EQ(button(12)->colour(), screen.quickSaleGrid()->defaultColour());
    EXPECT_EQ(stored(QStringLiteral("HIZLIBUTON_NO"), QStringLiteral("SİMİT")), QStringLiteral("12"));

    // "BUTONA ÜRÜN EKLE" on a loaded button: its product comes off at once, the list puts another on.
    choose(12, "N1");
    EXPECT_TRUE(button(12)->caption().isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("HIZLIBUTON_NO"), QStringLiteral("SİMİT")).isEmpty());
    pickInList(QStringLiteral("AYRAN"));
    EXPECT_EQ(button(12)->caption(), QStringLiteral("AYRAN\r\n7,50"));

    // Moving it on: the former button goes empty.
    prompt().setNextAnswer(true);
    choose(40, "N2");
    pickInList(QStringLiteral("AYRAN"));
    EXPECT_TRUE(button(12)->caption().isEmpty());
    EXPECT_EQ(button(40)->caption(), QStringLiteral("AYRAN\r\n7,50"));

    // Taking it off needs no question; a press on the button then offers to fill it again.
    choose(40, "N2");
    EXPECT_TRUE(button(40)->caption().isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("HIZLIBUTON_NO"), QStringLiteral("AYRAN")).isEmpty());
    EXPECT_EQ(prompt().texts().size(), 2);
    EXPECT_TRUE(screen.isEnabled());
}

TEST_F(ButtonMenuTest, PictureItemsPutAndTakeTheButtonsPicture)
{
    addProduct(QStringLiteral("KEK"), "1", 50000, "37");
    showWired();
    QImage photo(64, 64, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString chosen = QDir(folder()).filePath(QStringLiteral("kek.PNG"));
    ASSERT_TRUE(photo.save(chosen, "png"));

    prompt().setNextFileName(chosen);
    choose(37, "R1");
    EXPECT_EQ(prompt().shown().last().title, QStringLiteral("RESİM SEÇ"));
    // Read in the background.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button(37)->hasPicture(); }, karven::test::HangMs));
    EXPECT_EQ(button(37)->picture().size(), QSize(179, 89));
    EXPECT_EQ(stored(QStringLiteral("URUN_RESIM"), QStringLiteral("KEK")), QStringLiteral("RESIMLER/buton37.PNG"));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("RESIMLER/buton37.PNG"))));
    EXPECT_EQ(button(37)->caption(), QStringLiteral("KEK\r\n5,00"));

    choose(37, "R2");
    EXPECT_FALSE(button(37)->hasPicture());
    EXPECT_EQ(stored(QStringLiteral("typeof(URUN_RESIM) || ':' || URUN_RESIM"), QStringLiteral("KEK")),
              QStringLiteral("text:"));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("RESIMLER/buton37.PNG"))));

    // On a full disk the picture is refused with its cause, and no empty file is stored.
    prompt().clear();
    setFileWriteDeviceForTests(QStringLiteral("/dev/full"));
    prompt().setNextFileName(chosen);
    choose(37, "R1");
    setFileWriteDeviceForTests(QString());
    EXPECT_EQ(prompt().texts().last(),
              QStringLiteral("HATA! Şuanda işleminizi gerçekleştiremiyoruz.\n\"%1\" dosyası kaydedilemedi: diskte yer "
                             "kalmadı.")
                  .arg(QDir(folder()).filePath(QStringLiteral("RESIMLER/buton37.PNG"))));
    EXPECT_FALSE(button(37)->hasPicture());
    EXPECT_EQ(stored(QStringLiteral("URUN_RESIM"), QStringLiteral("KEK")), QString());
    EXPECT_EQ(QDir(QDir(folder()).filePath(QStringLiteral("RESIMLER"))).entryList(QDir::Files | QDir::Hidden),
              QStringList());

    // On an empty button the picture items offer the list instead; "Hayır" opens nothing.
    prompt().setNextAnswer(false);
    choose(38, "R1");
    EXPECT_EQ(prompt().texts().last(), QStringLiteral("Ürünü olan butona Ürün eklemek ister misiniz?"));
    EXPECT_EQ(topLevel(QStringLiteral("FormURUN_LISTESI")), nullptr);
}

TEST_F(ButtonMenuTest, ColourEditorPreviewsStoresAndPutsBackWhatWasNotStored)
{
    addProduct(QStringLiteral("KEK"), "1", 50000, "37", {}, QStringLiteral("clLime"));
    TFormUrunSatis& screen = showWired();
    ASSERT_EQ(button(37)->colour(), QColor(0, 255, 0));

    const auto openEditor = [&](const QColor& shown) -> HexaColorPicker* {
        choose(37, "B1");
        QWidget* editor = topLevel(QStringLiteral("FormRENK_DEGISTIRME"));
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return nullptr;
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("ÜRÜN BUTON RENK DEĞİŞTİRME"));
        EXPECT_FALSE(screen.isEnabled());
        auto* picker = part<HexaColorPicker>(editor, QStringLiteral("ColorBox1"));
        EXPECT_EQ(picker->selectedColor(), shown); // starts at the button's colour
        return picker;
    };
    // A click on the cell of pure red, at full intensity.
    const auto pickRed = [](HexaColorPicker* picker) {
        picker->intensitySlider()->setValue(255);
        for (const HexaColorPicker::Cell& cell : picker->cells()) {
            if (cell.colour == QColor(255, 0, 0)) {
                QTest::mouseClick(picker, Qt::LeftButton, {}, cell.centre.toPoint());
                return;
            }
        }
        ADD_FAILURE() << "no red cell";
    };

    HexaColorPicker* picker = openEditor(QColor(0, 255, 0));
    ASSERT_NE(picker, nullptr);
    pickRed(picker);
    EXPECT_EQ(button(37)->colour(), QColor(255, 0, 0)); // seen at once
    picker->window()->close();
    flushDeletes();
    EXPECT_EQ(button(37)->colour(), QColor(0, 255, 0));
    EXPECT_EQ(stored(QStringLiteral("BUTON_RENK"), QStringLiteral("KEK")), QStringLiteral("clLime"));
    EXPECT_TRUE(screen.isEnabled());

    picker = openEditor(QColor(0, 255, 0));
    ASSERT_NE(picker, nullptr);
    pickRed(picker);
    QTest::mouseClick(part<QPushButton>(picker->window(), QStringLiteral("BitBtn1")), Qt::LeftButton);
    flushDeletes();
    EXPECT_EQ(prompt().texts().last(), QStringLiteral("İşleminiz başarıyla gerçekleştirilmiştir."));
    EXPECT_EQ(topLevel(QStringLiteral("FormRENK_DEGISTIRME")), nullptr);
    EXPECT_EQ(stored(QStringLiteral("BUTON_RENK"), QStringLiteral("KEK")), QStringLiteral("clRed"));
    EXPECT_EQ(button(37)->colour(), QColor(255, 0, 0));
    EXPECT_TRUE(screen.isEnabled());

    // The product goes from the button while the editor is open: nothing is written.
    picker = openEditor(QColor(255, 0, 0));
    ASSERT_NE(picker, nullptr);
    exec(QStringLiteral("UPDATE Urunler SET HIZLIBUTON_NO = ''"));
    QTest::mouseClick(part<QPushButton>(picker->window(), QStringLiteral("BitBtn1")), Qt::LeftButton);
    flushDeletes();
    EXPECT_EQ(prompt().texts().last(), QStringLiteral("Bu butonda artık ürün yok. Renk kaydedilmedi."));
    EXPECT_EQ(stored(QStringLiteral("BUTON_RENK"), QStringLiteral("KEK")), QStringLiteral("clRed"));
    EXPECT_TRUE(screen.isEnabled());
}

} // namespace
