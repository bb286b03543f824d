/*
 * Runs the colour editor for one quick-sale button or one home tile. The picker starts at the
 * target's current colour, and each change is passed to the show callback at once. BitBtn1Click
 * stores the pick through SettingsRowStore for a tile, or through QuickSaleButtonEditing for a
 * button. m_saved decides what closeEvent does: if nothing was stored the target gets m_original
 * back, otherwise it keeps the stored colour.
 */
#include "quicksale/UnitURUN_RENK_DEGISTIRME.h"

#include "data/SettingsRowStore.h"
#include "platform/ColourText.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "quicksale/HexaColorPicker.h"
#include "quicksale/logic/QuickSaleButtonEditing.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace karven {

namespace {

const QString Title = QStringLiteral("ÜRÜN BUTON RENK DEĞİŞTİRME");

QFont arial(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TFormRENK_DEGISTIRME* TFormRENK_DEGISTIRME::open(const QSqlDatabase& db, Mode mode, int number, const QColor& current,
                                                 const std::function<void(const QColor&)>& show, QWidget* opener)
{
    // Opening goes through ToolWindow::open with the same arguments as the constructor.
    return ToolWindow::open<TFormRENK_DEGISTIRME>(db, mode, number, current, show, opener);
}

TFormRENK_DEGISTIRME::TFormRENK_DEGISTIRME(const QSqlDatabase& db, Mode mode, int number, const QColor& current,
                                           const std::function<void(const QColor&)>& show, QWidget* opener)
    : ToolWindow(opener, QStringLiteral("FormRENK_DEGISTIRME"), Title, QSize(367, 437),
                 Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint),
      m_db(db), m_mode(mode), m_number(number), m_original(current), m_show(show)
{
    setFont(arial(13));

    ColorBox1 = new HexaColorPicker(this);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->setGeometry(7, 16, 353, 329);
    ColorBox1->setSelectedColor(current);
    // Each change is shown live; nothing is stored until KAYDET is pressed.
    connectGuarded(ColorBox1, &HexaColorPicker::colorChanged, this, [this] { ColorBox1Change(); });

    BitBtn1 = new QPushButton(QStringLiteral("KAYDET"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(83, 352, 201, 57);
    BitBtn1->setFont(arial(16, true));
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    sLabel1 = new QLabel(QStringLiteral("NOT: KAYDETMEYİ UNUTMAYIN. AKSİ HATIRLAMAYACAKTIR."), this);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setGeometry(4, 416, 359, 17);
    sLabel1->setFont(arial(11));

    scaleToScreen(1335);
    centreOnScreen();
    lockOpener();
}

void TFormRENK_DEGISTIRME::ColorBox1Change()
{
    // With a null callback nothing is shown live, and saving still works.
    if (m_show)
        m_show(ColorBox1->selectedColor());
}

void TFormRENK_DEGISTIRME::BitBtn1Click()
{
    const QColor colour = ColorBox1->selectedColor();
    QString error;
    if (m_mode == Mode::Tile) {
        // A failed tile write shows the error and keeps the window open, so the pick can be saved
        // again.
        if (!SettingsRowStore(m_db).saveHomeTileColour(m_number, colourText(fromQColor(colour)), &error)) {
            prompt().error(error, Title, this);
            return;
        }
    } else {
        switch (QuickSaleButtonEditing(m_db, QDir::currentPath()).saveColour(m_number, colour, &error)) {
        case QuickSaleButtonEditing::Outcome::Done:
            break;
        case QuickSaleButtonEditing::Outcome::NoProduct:
            // Taken off in the meantime: nothing to store the colour on.
            prompt().information(QStringLiteral("Bu butonda artık ürün yok. Renk kaydedilmedi."), Title, this);
            // This closes with m_saved still false, so closeEvent puts the original colour back on
            // the button.
            close();
            return;
        // On a failed write the window stays open with the pick still shown.
        case QuickSaleButtonEditing::Outcome::Failed:
            prompt().error(error, Title, this);
            return;
        }
    }
    // Set before close, so closeEvent does not undo the colour just stored.
    m_saved = true;
    if (m_show)
        m_show(colour);
    prompt().information(QStringLiteral("İşleminiz başarıyla gerçekleştirilmiştir."), Title, this);
    close();
}

void TFormRENK_DEGISTIRME::closeEvent(QCloseEvent* event)
{
    // Closed without storing: the target shows its stored colour again.
    if (!m_saved && m_show)
        m_show(m_original);
    ToolWindow::closeEvent(event);
}

} // namespace karven
