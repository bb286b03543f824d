/*
 * Sums, per product of one group, the quantity sold over every line or over a chosen period, and
 * shows the rows with the total quantity, the turnover and the profit. The constructor fills the
 * group box from the store in Turkish order with no initial choice, builds the shared analysis
 * parts, connects the handlers and disables the opener. Changing the group or the period mode
 * clears the shown results, so the table and totals belong only to the last query. BtnGosterSClick
 * reads the sales under a cancellable progress and shows either the whole result or nothing.
 */
#include "customers/UnitGrupEkstresi.h"

#include "customers/AnalysisWindowParts.h"
#include "customers/SalesWindowParts.h"
#include "customers/logic/SalesAnalyses.h"
#include "data/GroupStore.h"
#include "platform/ExternalProgram.h"
#include "platform/Formats.h"
#include "platform/Prompt.h"
#include "platform/TurkishText.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WorkProgress.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>

namespace karven {

TformGrupEkstresi::TformGrupEkstresi(const QSqlDatabase& db, QWidget* opener)
    : ToolWindow(opener, QStringLiteral("formGrupEkstresi"), QStringLiteral("Gruplara Göre Satış Detayı"), {788, 582},
                 Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_db(db)
{
    GrupAdi = new QComboBox(this);
    GrupAdi->setObjectName(QStringLiteral("GrupAdi"));
    GrupAdi->setMaxVisibleItems(20);
    QString error;
    QStringList names;
    // The error is reported after the loop; the box is filled with whatever names were returned.
    for (const FreePriceGroup& group : GroupStore(db).all(&error))
        names.append(group.KategoriAdi);
    if (!error.isEmpty())
        prompt().error(error, this);
    // Ordered by turkishCompare rather than by QString's own comparison.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return turkishCompare(a, b) < 0; });
    GrupAdi->addItems(names);
    // No group is chosen at first, and BtnGosterSClick does nothing until one is.
    GrupAdi->setCurrentIndex(-1);

    AnalysisParts parts = analysisParts(this, QStringLiteral("Gruba Göre Satış Detayı"),
                                        {{QStringLiteral("Label1"), QStringLiteral("Toplam Satış Miktarı :")},
                                         {QStringLiteral("Label2"), QStringLiteral("Toplam Ciro :")},
                                         {QStringLiteral("Label7"), QStringLiteral("Toplam Kar :")}},
                                        {QStringLiteral("Ürün Adı"), QStringLiteral("Birim Adedi")},
                                        QStringLiteral("Grup Adı :"), GrupAdi, QStringLiteral("KAPAT"));
    tumKayitlar = parts.tumKayitlar;
    zamanAraligi = parts.zamanAraligi;
    tarih1 = parts.tarih1;
    tarih2 = parts.tarih2;
    BitBtn1 = parts.BitBtn1;
    BtnGosterS = parts.BtnGosterS;
    Button3 = parts.Button3;
    pBar = parts.pBar;
    sg = parts.sg;
    // The value labels arrive in the order their captions were given: quantity, turnover, profit.
    Label1 = parts.values.at(0);
    Label2 = parts.values.at(1);
    Label7 = parts.values.at(2);
    keepTextsFitted(this);

    // Any change of group clears the results, so they never describe another group.
    connectGuarded(GrupAdi, &QComboBox::currentIndexChanged, this, [this] { GrupAdiChange(); });
    connectGuarded(tumKayitlar, &QRadioButton::clicked, this, [this] { tumKayitlarClick(); });
    connectGuarded(zamanAraligi, &QRadioButton::clicked, this, [this] { zamanAraligiClick(); });
    connectGuarded(BtnGosterS, &QPushButton::clicked, this, [this] { BtnGosterSClick(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    centreOnScreen();
    lockOpener();
}

void TformGrupEkstresi::SonuclariTemizle()
{
    clearAnalysis(sg, {Label1, Label2, Label7});
}

void TformGrupEkstresi::GrupAdiChange()
{
    SonuclariTemizle();
}

void TformGrupEkstresi::tumKayitlarClick()
{
    tarih1->setEnabled(false);
    tarih2->setEnabled(false);
    SonuclariTemizle();
}

void TformGrupEkstresi::zamanAraligiClick()
{
    tarih1->setEnabled(true);
    tarih2->setEnabled(true);
    SonuclariTemizle();
}

void TformGrupEkstresi::BtnGosterSClick()
{
    // With a period, an unaccepted date pair stops here and leaves the earlier results on screen.
    if (zamanAraligi->isChecked() && !periodAccepted(tarih1, tarih2, this))
        return;
    if (GrupAdi->currentIndex() < 0)
        return;
    // Over all records the period is nullopt, so groupSalesByProduct reads every line.
    const std::optional<DateRange> period =
        zamanAraligi->isChecked() ? std::optional<DateRange>(DateRange{tarih1->date(), tarih2->date()}) : std::nullopt;
    QString error;
    std::optional<GroupSalesByProduct> sales;
    bool shown = false;
    {
        // A large group's lines take seconds to read, and its products a while to show.
        WorkProgress work(this, windowTitle(), QStringLiteral("Satışlar okunuyor..."));
        // One keepGoing serves both the reading and the showing, so a cancel at either stage stops
        // the whole work.
        const auto keepGoing = [&] { return work.keepGoing(); };
        sales = groupSalesByProduct(m_db, GrupAdi->currentText(), period, &error, keepGoing);
        // A read that was cancelled shows no rows even if it returned data.
        if (sales && !work.cancelled()) {
            QList<QStringList> rows;
            for (const ProductQuantity& product : sales->products)
                rows.append({product.name, numberText(product.quantity)});
            // shown stays false on a read error, a cancel during the read, or a stop while the
            // rows are being shown.
            shown = showAnalysisRows(sg, pBar, rows, keepGoing);
        }
    }
    if (!shown) {
        // Stopped: nothing half shown.
        SonuclariTemizle();
        // An error appears only when the read itself failed; a cancel is silent.
        if (!sales && !error.isEmpty())
            prompt().error(error, this);
        return;
    }
    // Totals are written only after every row is shown, so they always match the table.
    Label1->setText(numberText(sales->total));
    Label2->setText(moneyText(sales->turnover));
    Label7->setText(moneyText(sales->profit));
}

void TformGrupEkstresi::Button3Click()
{
    close();
}

void TformGrupEkstresi::BitBtn1Click()
{
    ExternalProgram::startOnScreenKeyboard();
}

void TformGrupEkstresi::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        guarded([this] { Button3Click(); });
        return;
    }
    ToolWindow::keyPressEvent(event);
}

} // namespace karven
