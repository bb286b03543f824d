/*
 * Builds the per-product sales window and fills it on request. The product box lists every product
 * entry from m_entries. Typing fills m_completions with up to 50 entries that start with the text
 * and pops them up. A change to the box's text or to the all/period choice clears the figures, so
 * stale results are not left beside a new question. BtnGosterSClick turns the text into a product
 * number, fetches the daily sales and totals, and fills the grid and the six value labels. The
 * opener is locked once the window is built, and Esc closes the window like Button3.
 */
#include "customers/UnitUrunlereGoreS.h"

#include "customers/AnalysisWindowParts.h"
#include "customers/SalesWindowParts.h"
#include "customers/logic/SalesAnalyses.h"
#include "data/ProductStore.h"
#include "platform/ExternalProgram.h"
#include "platform/Formats.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTableWidget>

namespace karven {

namespace {

// Entries offered as the user types: more than the popup shows at once.
constexpr int CompletionsOffered = 50;

} // namespace

TformUrunlereGoreS::TformUrunlereGoreS(const QSqlDatabase& db, QWidget* opener)
    : ToolWindow(opener, QStringLiteral("formUrunlereGoreS"), QStringLiteral("Ürünlere Göre Satışlar"), {760, 577},
                 Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_db(db)
{
    // Every product, in Turkish order through the name keys; the list fetches as it is scrolled.
    m_entries = new QSqlQueryModel(this);
    QString error;
    // A failure is reported and construction goes on.
    if (!ProductStore(db).showEntries(*m_entries, &error))
        prompt().error(error, this);

    urunAdi = new QComboBox(this);
    urunAdi->setObjectName(QStringLiteral("urunAdi"));
    urunAdi->setEditable(true);
    urunAdi->setInsertPolicy(QComboBox::NoInsert);
    urunAdi->setMaxVisibleItems(20);
    // The box's own completer would read every entry of the list to search it, as soon as the list is set: it
    // goes before that, and what is typed is completed by the database instead, from the entries that start
    // with it.
    urunAdi->setCompleter(nullptr);
    urunAdi->setModel(m_entries);
    // The first entry is shown when there is one; an empty list leaves index -1 and an empty text.
    urunAdi->setCurrentIndex(m_entries->rowCount() > 0 ? 0 : -1);
    m_completions = new QSqlQueryModel(this);
    // The completer reads m_completions, which the textEdited handler fills.
    // UnfilteredPopupCompletion shows those rows as they come, since the database has already
    // filtered them.
    auto* completer = new QCompleter(m_completions, urunAdi);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    urunAdi->setCompleter(completer);

    // The value labels come back in parts.values in the order they are listed here, which the
    // assignments below depend on.
    AnalysisParts parts = analysisParts(this, QStringLiteral("Ürüne Göre Satış Detayı"),
                                        {{QStringLiteral("Label6"), QStringLiteral("Adet başı kar oranı :")},
                                         {QStringLiteral("Label4"), QStringLiteral("Satış Fiyatı :")},
                                         {QStringLiteral("Label3"), QStringLiteral("Alış Fiyatı :")},
                                         {QStringLiteral("Label1"), QStringLiteral("Toplam Satış Adedi :")},
                                         {QStringLiteral("Label2"), QStringLiteral("Toplam Ciro :")},
                                         {QStringLiteral("Label7"), QStringLiteral("Toplam Kar :")}},
                                        {QStringLiteral("Tarih"), QStringLiteral("Birim Adedi")},
                                        QStringLiteral("Ürün Adı :"), urunAdi, QStringLiteral("Kapat"));
    tumKayitlar = parts.tumKayitlar;
    zamanAraligi = parts.zamanAraligi;
    tarih1 = parts.tarih1;
    tarih2 = parts.tarih2;
    BitBtn1 = parts.BitBtn1;
    BtnGosterS = parts.BtnGosterS;
    Button3 = parts.Button3;
    pBar = parts.pBar;
    sg = parts.sg;
    // These indices must follow the order of the label list passed to analysisParts.
    Label6 = parts.values.at(0);
    Label4 = parts.values.at(1);
    Label3 = parts.values.at(2);
    Label1 = parts.values.at(3);
    Label2 = parts.values.at(4);
    Label7 = parts.values.at(5);
    keepTextsFitted(this);

    // editTextChanged fires both for typing and for choosing an entry, so either one clears the
    // results.
    connectGuarded(urunAdi, &QComboBox::editTextChanged, this, [this] { urunAdiChange(); });
    // textEdited fires only on user typing. The old completions are cleared first so they never
    // pop up for new text, and empty text offers nothing.
    connectGuarded(urunAdi->lineEdit(), &QLineEdit::textEdited, this, [this, completer](const QString& text) {
        m_completions->clear();
        if (text.isEmpty())
            return;
        QString error;
        if (!ProductStore(m_db).showEntriesStartingWith(*m_completions, text, CompletionsOffered, &error))
            prompt().error(error, this);
        else if (m_completions->rowCount() > 0)
            completer->complete();
    });
    connectGuarded(tumKayitlar, &QRadioButton::clicked, this, [this] { tumKayitlarClick(); });
    connectGuarded(zamanAraligi, &QRadioButton::clicked, this, [this] { zamanAraligiClick(); });
    connectGuarded(BtnGosterS, &QPushButton::clicked, this, [this] { BtnGosterSClick(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    centreOnScreen();
    // The opener stays disabled while this window is open.
    lockOpener();
}

void TformUrunlereGoreS::SonuclariTemizle()
{
    clearAnalysis(sg, {Label6, Label4, Label3, Label1, Label2, Label7});
}

void TformUrunlereGoreS::urunAdiChange()
{
    SonuclariTemizle();
}

void TformUrunlereGoreS::tumKayitlarClick()
{
    tarih1->setEnabled(false);
    tarih2->setEnabled(false);
    SonuclariTemizle();
}

void TformUrunlereGoreS::zamanAraligiClick()
{
    tarih1->setEnabled(true);
    tarih2->setEnabled(true);
    SonuclariTemizle();
}

qint64 TformUrunlereGoreS::chosenProduct() const
{
    const QString text = urunAdi->currentText();
    const int row = urunAdi->currentIndex();
    // The chosen entry counts only while the text is still that entry's text. Example: choose the
    // entry at row 4, then type one more letter; itemText(4) no longer equals the text, so the
    // product is looked up by the typed text. Column 1 of m_entries holds the product number.
    if (row >= 0 && urunAdi->itemText(row) == text)
        return m_entries->index(row, 1).data().toLongLong();
    return ProductStore(m_db).byEntry(text);
}

void TformUrunlereGoreS::BtnGosterSClick()
{
    // An unaccepted period stops the request before anything is cleared.
    if (zamanAraligi->isChecked() && !periodAccepted(tarih1, tarih2, this))
        return;
    if (urunAdi->currentText().isEmpty())
        return;
    // Cleared before fetching, so a failed fetch leaves blank results.
    SonuclariTemizle();
    const qint64 urunNo = chosenProduct();
    // Text that names no product shows no rows and zero totals.
    ProductSalesByDay sales;
    if (urunNo > 0) {
        QString error;
        // Without a period the sales of every receipt are counted.
        const std::optional<DateRange> period =
            zamanAraligi->isChecked() ? std::optional<DateRange>(DateRange{tarih1->date(), tarih2->date()})
                                      : std::nullopt;
        const std::optional<ProductSalesByDay> found = productSalesByDay(m_db, urunNo, period, &error);
        if (!found) {
            // Returns with the results cleared and nothing filled in.
            prompt().error(error, this);
            return;
        }
        sales = *found;
    }
    QList<QStringList> rows;
    // One grid row per day: the date and the quantity sold that day.
    for (const DaySales& day : sales.days)
        rows.append({dateText(day.day), numberText(day.quantity)});
    showAnalysisRows(sg, pBar, rows);
    Label1->setText(numberText(sales.total));
    Label2->setText(moneyText(sales.turnover));
    Label3->setText(numberText(sales.purchasePrice));
    Label4->setText(numberText(sales.salePrice));
    Label6->setText(profitRatioText(sales));
    Label7->setText(moneyText(sales.profit));
}

void TformUrunlereGoreS::Button3Click()
{
    close();
}

void TformUrunlereGoreS::BitBtn1Click()
{
    ExternalProgram::startOnScreenKeyboard();
}

void TformUrunlereGoreS::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc runs the same path as the Kapat button.
        guarded([this] { Button3Click(); });
        return;
    }
    ToolWindow::keyPressEvent(event);
}

} // namespace karven
