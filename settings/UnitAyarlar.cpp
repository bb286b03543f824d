/*
 * Builds and runs the GENEL AYARLAR window. buildControls lays out two tabs. The first holds a
 * picker and a save button for the default button colour; the second holds the fourteen title
 * boxes, a picker for the page selector colour and their save button. FormCreate scales and
 * centres the window, locks the sale screen and fills the boxes and pickers from the settings row.
 * Each save writes to the settings row first; only when that succeeds does it apply the change to
 * the sale screen's quick-sale grid and remember the saved colour.
 */
#include "settings/UnitAyarlar.h"

#include "data/Database.h"
#include "data/SettingsRowStore.h"
#include "platform/ColourText.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "quicksale/QuickSaleGrid.h"
#include "quicksale/logic/QuickSaleButtons.h"
#include "sale/UnitUrunSatis.h"
#include "settings/ColourPicker.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

namespace karven {

namespace {

// The design width given to scaleToScreen.
constexpr int kDesignWidth = 1335;

QFont arial(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* heading(QWidget* parent, const QString& text, const QRect& bounds)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(arial(16, true));
    label->setGeometry(bounds);
    return label;
}

QPixmap closePicture(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
    // Two strokes 6 px in from the corners; at 32 x 32 they run from (6,6) to (26,26) and from
    // (26,6) to (6,26).
    painter.drawLine(6, 6, size.width() - 6, size.height() - 6);
    painter.drawLine(size.width() - 6, 6, 6, size.height() - 6);
    return pixmap;
}

// The place of title box k (0-based) on its sheet: left column 1-6 and 11, right column 7-10 and 12-14.
QRect titleBoxBounds(int k)
{
    // Column 0 is x 12, column 1 is x 233; row r is y 44 + 34r. Box 11 (k 10) lands at (12, 248)
    // and box 12 (k 11) at (233, 180).
    static const int column[TFormAyarlar::TitleCount] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1};
    static const int row[TFormAyarlar::TitleCount] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 6, 4, 5, 6};
    return QRect(12 + column[k] * 221, 44 + row[k] * 34, 209, 26);
}

} // namespace

TFormAyarlar* TFormAyarlar::open(const QSqlDatabase& db, TFormUrunSatis& saleScreen)
{
    return ToolWindow::open<TFormAyarlar>(db, saleScreen);
}

TFormAyarlar::TFormAyarlar(const QSqlDatabase& db, TFormUrunSatis& saleScreen)
    : ToolWindow(&saleScreen, QStringLiteral("FormAyarlar"), QStringLiteral("GENEL AYARLAR"), QSize(684, 439)),
      m_db(db), m_saleScreen(saleScreen)
{
    setFont(arial(16));
    buildControls();
    FormCreate();
}

void TFormAyarlar::buildControls()
{
    sPageControl1 = new QTabWidget(this);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    // The page control covers the window's whole design size.
    sPageControl1->setGeometry(0, 0, 684, 439);
    sPageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { height: 47px; }"));

    auto* sTabSheet1 = new QWidget;
    sTabSheet1->setObjectName(QStringLiteral("sTabSheet1"));
    heading(sTabSheet1, QStringLiteral("TOPLU HIZLI BUTON (PULU) TUŞLARI"), QRect(20, 10, 560, 30));
    heading(sTabSheet1, QStringLiteral("RENK AYARLAMA"), QRect(20, 44, 560, 26));
    HexaColorPicker77 = new ColourPicker(sTabSheet1);
    HexaColorPicker77->setObjectName(QStringLiteral("HexaColorPicker77"));
    HexaColorPicker77->setGeometry(195, 76, 209, 225);
    BitBtn3 = new QPushButton(QStringLiteral("KAYDET"), sTabSheet1);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setFont(arial(16, true));
    BitBtn3->setGeometry(231, 312, 137, 41);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    sPageControl1->addTab(sTabSheet1, QStringLiteral("    HIZLI TUŞLARI   "));

    auto* sTabSheet2 = new QWidget;
    sTabSheet2->setObjectName(QStringLiteral("sTabSheet2"));
    heading(sTabSheet2, QStringLiteral("PLU BAŞLIK TUŞ İSİMLERİ"), QRect(12, 8, 430, 30));
    heading(sTabSheet2, QStringLiteral("PLU BAŞLIK RENGİ"), QRect(458, 8, 209, 30));
    for (int k = 0; k < TitleCount; ++k) {
        auto* box = new QLineEdit(sTabSheet2);
        box->setObjectName(QStringLiteral("sEdit%1").arg(k + 1));
        box->setGeometry(titleBoxBounds(k));
        sEdit[k] = box;
        // Tab order follows the numbering, not the screen: Tab moves from box 6 to box 7 in the
        // right column, then back to box 11 on the left.
        if (k > 0)
            setTabOrder(sEdit[k - 1], box);
    }
    HexaColorPicker1 = new ColourPicker(sTabSheet2);
    HexaColorPicker1->setObjectName(QStringLiteral("HexaColorPicker1"));
    HexaColorPicker1->setGeometry(458, 44, 209, 217);
    BitBtn2 = new QPushButton(QStringLiteral("KAYDET"), sTabSheet2);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setFont(arial(23, true));
    BitBtn2->setGeometry(41, 290, 585, 65);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    sPageControl1->addTab(sTabSheet2, QStringLiteral("     PLU TUŞLARI   "));

    BitBtn34 = new QPushButton(this);
    BitBtn34->setObjectName(QStringLiteral("BitBtn34"));
    BitBtn34->setGeometry(623, 0, 61, 41);
    BitBtn34->setIcon(closePicture(QSize(32, 32)));
    BitBtn34->setIconSize(QSize(28, 28));
    BitBtn34->setFlat(true);
    // Raised so the close button stays above the page control created before it.
    BitBtn34->raise();
    connectGuarded(BitBtn34, &QPushButton::clicked, this, [this] { BitBtn34Click(); });
}

void TFormAyarlar::FormCreate()
{
    scaleToScreen(kDesignWidth);
    centreOnScreen();
    // Opens on the page-title sheet.
    sPageControl1->setCurrentIndex(1);
    // ANAFORMDANGELDI: opened from the sale screen, which stays disabled until this window closes.
    lockOpener();
    QString error;
    const std::optional<QuickSalePageSettings> stored = SettingsRowStore(m_db).pageSettings(&error);
    if (!stored) {
        // After a read failure the boxes stay empty and the pickers keep their starting colour.
        prompt().error(error, this);
        return;
    }
    for (int k = 0; k < TitleCount; ++k)
        sEdit[k]->setText(stored->titles.value(k));
    // The pickers start at the colours in force, so a save without a pick keeps them.
    const QuickSalePageLook look = quickSalePageLook(stored);
    // The stored colours are what a save compares against, to tell whether the user picked a new
    // one.
    m_storedSelectorColour = look.selectorColour;
    m_storedButtonColour = look.defaultButtonColour;
    HexaColorPicker1->setSelectedColour(m_storedSelectorColour);
    HexaColorPicker77->setSelectedColour(m_storedButtonColour);
    keepTextsFitted(this);
}

void TFormAyarlar::BitBtn2Click()
{
    QStringList titles;
    for (QLineEdit* box : sEdit)
        titles << box->text();
    const QColor colour = HexaColorPicker1->selectedColour();
    // The colour is written only when it differs from the stored one.
    const bool colourChanged = colour != m_storedSelectorColour;
    SettingsRowStore store(m_db);
    QString error;
    const bool saved = Database::transaction(
        m_db,
        [&](QString* failure) {
            // Inside one Database::transaction call; && short-circuits, so a failed title save
            // skips the colour save.
            return store.savePageTitles(titles, failure) &&
                   (!colourChanged || store.savePageSelectorColour(colourText(fromQColor(colour)), failure));
        },
        &error);
    if (!saved) {
        prompt().error(error, this);
        return;
    }
    // The grid is updated only after the save succeeded.
    QuickSaleGrid* grid = m_saleScreen.quickSaleGrid();
    std::array<QString, kQuickSalePageCount> pageTitles;
    for (int k = 0; k < TitleCount; ++k)
        pageTitles[k] = titles.at(k);
    grid->applyPageTitles(pageTitles);
    if (colourChanged) {
        grid->applySelectorColour(colour);
        // Remembered, so a second save without a new pick writes no colour.
        m_storedSelectorColour = colour;
    }
    prompt().information(QStringLiteral("İşleminiz Başarıyla Kaydedildi."), this);
}

void TFormAyarlar::BitBtn3Click()
{
    const QColor colour = HexaColorPicker77->selectedColour();
    // An unchanged colour saves nothing and shows no message.
    if (colour == m_storedButtonColour)
        return;
    QString error;
    if (!SettingsRowStore(m_db).saveDefaultButtonColour(colourText(fromQColor(colour)), &error)) {
        prompt().error(error, this);
        return;
    }
    // Updated before the reload, so a reload error still leaves the saved colour as the one
    // compared against.
    m_storedButtonColour = colour;
    // Buttons with a colour of their own keep it: the reload gives it back over the new default.
    QuickSaleGrid* grid = m_saleScreen.quickSaleGrid();
    grid->applyDefaultColour(colour);
    // A reload failure is reported; the saved default stays in force.
    if (!grid->reload(m_db, &error))
        prompt().error(error, this);
}

void TFormAyarlar::BitBtn34Click()
{
    close();
}

} // namespace karven
