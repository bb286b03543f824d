/*
 * Builds a laid-out widget that lists sales, either all of them or those of a date range, with the
 * lines of the current sale below them and a figures panel on the right. The radio buttons and
 * date edits decide the period: period returns no range unless the range button is checked, and
 * each change reloads the sales, selects the first row and resets the panel titles. The current
 * sales row drives the lines grid. The statistics button fills the panel, the report button
 * previews what the panel holds, and the two detail buttons only emit signals.
 */
#include "customers/UnitTumSatislar.h"

#include "customers/SalesFiguresPanel.h"
#include "customers/SalesWindowParts.h"
#include "customers/logic/SalesLists.h"
#include "customers/logic/SalesSummary.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace karven {

namespace {

using Kind = SalesListModel::Kind;

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(36);
    return button;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TformTumSatislar::TformTumSatislar(const QSqlDatabase& db, const Session& session, QWidget* parent)
    : QWidget(parent), m_db(db), m_session(session)
{
    setObjectName(QStringLiteral("formTumSatislar"));
    setWindowTitle(QStringLiteral("Stok Raporları"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    setFont(font);

    m_sales = new SalesListModel(db,
                                 {{QStringLiteral("Fiş No"), Kind::Text},
                                  {QStringLiteral("Cari No"), Kind::Text},
                                  {QStringLiteral("Satış Tarihi"), Kind::Date},
                                  {QStringLiteral("Toplam Tutar"), Kind::Money},
                                  {QStringLiteral("Yapılan İndirim"), Kind::Money}},
                                 this);
    // A second model of the same class serves the lines; loadLines fills it, while loadSales fills
    // m_sales.
    m_lines = new SalesListModel(db,
                                 {{QStringLiteral("Stok No"), Kind::Text},
                                  {QStringLiteral("Stok Adı"), Kind::Text},
                                  {QStringLiteral("Adet"), Kind::Quantity},
                                  {QStringLiteral("Stok Satış Tutarı"), Kind::Money}},
                                 this);

    tumKayitlar = new QRadioButton(QStringLiteral("Tüm Kayıtlar"), this);
    tumKayitlar->setObjectName(QStringLiteral("tumKayitlar"));
    tumKayitlar->setChecked(true);
    zamanAraligi = new QRadioButton(QStringLiteral("Zaman Aralığı"), this);
    zamanAraligi->setObjectName(QStringLiteral("zamanAraligi"));
    const QDate today = QDate::currentDate();
    Label2 = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Başlangıç"));
    tarih1 = datePicker(this, QStringLiteral("tarih1"), today.addDays(-30));
    Label4 = makeLabel(this, QStringLiteral("Label4"), QStringLiteral("Bitiş"));
    tarih2 = datePicker(this, QStringLiteral("tarih2"), today);
    // Disabled to match the checked Tüm Kayıtlar button; zamanAraligiClick enables them.
    tarih1->setEnabled(false);
    tarih2->setEnabled(false);
    hesapla = makeButton(this, QStringLiteral("hesapla"), QStringLiteral("İstatistikleri Hesapla"));
    hesapla->setMinimumSize(196, 89);
    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Satışlar :"));
    DBGrid1 = salesGrid(this, QStringLiteral("DBGrid1"), m_sales, {76, 78, 119, 109, 106});
    Label3 = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Satışa Ait Stoklar :"));
    DBGrid2 = salesGrid(this, QStringLiteral("DBGrid2"), m_lines, {69, 250, 51, 120});
    GroupBox1 = new SalesFiguresPanel(SalesFiguresPanel::Kind::History, this);
    BitBtn1 = makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Ürüne Göre Detay"));
    BitBtn3 = makeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Gruplara Göre Detay"));
    BitBtn2 = makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Rapor"));
    Kapat = makeButton(this, QStringLiteral("Kapat"), QStringLiteral("Kapat"));

    auto* period = new QHBoxLayout;
    period->addWidget(tumKayitlar);
    period->addWidget(zamanAraligi);
    period->addSpacing(12);
    period->addWidget(Label2);
    period->addWidget(tarih1);
    period->addWidget(Label4);
    period->addWidget(tarih2);
    period->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(period);
    left->addWidget(Label1);
    left->addWidget(DBGrid1, 3);
    left->addWidget(Label3);
    left->addWidget(DBGrid2, 2);
    auto* right = new QVBoxLayout;
    right->addWidget(hesapla);
    right->addWidget(GroupBox1, 1);
    right->addWidget(BitBtn1);
    right->addWidget(BitBtn3);
    right->addWidget(BitBtn2);
    right->addWidget(Kapat);
    // Passing this makes this layout the widget's own; the left column gets three parts of the
    // width for each one part the right column gets.
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 3);
    all->addLayout(right, 1);
    keepTextsFitted(this);

    // toggled fires for the button being unchecked too, so only the button turning on runs its
    // handler, and one switch runs one reload.
    connectGuarded(tumKayitlar, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            tumKayitlarClick();
    });
    connectGuarded(zamanAraligi, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            zamanAraligiClick();
    });
    // Both date edits share one handler, which reloads only while the range is in use.
    connectGuarded(tarih1, &QDateEdit::dateChanged, this, [this] { tarih1Change(); });
    connectGuarded(tarih2, &QDateEdit::dateChanged, this, [this] { tarih1Change(); });
    // This also fires when loadSales selects row 0, so the lines follow each reload.
    connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { tableSatislarAfterScroll(); });
    connectGuarded(hesapla, &QPushButton::clicked, this, [this] { hesaplaClick(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connectGuarded(Kapat, &QPushButton::clicked, this, [this] { KapatClick(); });
    // The first load has no range, since Tüm Kayıtlar starts checked.
    loadSales();
}

// No range means all records; otherwise the two dates are returned as they stand, without a check
// here.
std::optional<DateRange> TformTumSatislar::period() const
{
    if (!zamanAraligi->isChecked())
        return std::nullopt;
    return DateRange{tarih1->date(), tarih2->date()};
}

void TformTumSatislar::loadSales()
{
    QString error;
    // A failed load is reported, and the row count below still decides how the lines are filled.
    if (!m_sales->loadSales(period(), &error))
        prompt().error(error, this);
    // Selecting row 0 fills the lines through the row-changed handler; with no rows no row change
    // would reach it, so it is called directly.
    if (m_sales->rowCount() > 0)
        DBGrid1->selectRow(0);
    else
        tableSatislarAfterScroll();
}

void TformTumSatislar::tumKayitlarClick()
{
    tarih1->setEnabled(false);
    tarih2->setEnabled(false);
    loadSales();
    // New figures come only from hesaplaClick; a change of period resets the panel titles after
    // the reload.
    GroupBox1->resetTitles();
}

void TformTumSatislar::zamanAraligiClick()
{
    tarih1->setEnabled(true);
    tarih2->setEnabled(true);
    loadSales();
    GroupBox1->resetTitles();
}

void TformTumSatislar::tarih1Change()
{
    // While all records are shown the dates are disabled, and a change does nothing.
    if (!zamanAraligi->isChecked())
        return;
    // A date change reloads and resets the titles exactly as switching to the range does.
    zamanAraligiClick();
}

void TformTumSatislar::tableSatislarAfterScroll()
{
    // With no current index the row is -1, and keyAt decides what key that gives.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    QString error;
    if (!m_lines->loadLines(m_sales->keyAt(row), &error))
        prompt().error(error, this);
}

void TformTumSatislar::hesaplaClick()
{
    // Only a range is checked by periodAccepted, since all records need no check; a refused period
    // leaves the panel as it was.
    if (zamanAraligi->isChecked() && !periodAccepted(tarih1, tarih2, this))
        return;
    QString error;
    const std::optional<SalesFigures> figures = salesHistoryStatistics(m_db, period(), &error);
    // On failure the panel keeps its earlier texts.
    if (!figures) {
        prompt().error(error, this);
        return;
    }
    GroupBox1->setTexts(summaryTexts(*figures));
}

void TformTumSatislar::BitBtn1Click()
{
    // The widget does not open the analysis itself; it only emits the signal for its owner.
    emit productAnalysisWanted();
}

void TformTumSatislar::BitBtn2Click()
{
    // The report is built from what GroupBox1 shows now, so it reflects the last successful
    // hesapla run.
    previewSummary(*GroupBox1, m_session, m_db, this);
}

void TformTumSatislar::BitBtn3Click()
{
    emit groupAnalysisWanted();
}

void TformTumSatislar::KapatClick()
{
    close();
}

void TformTumSatislar::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the widget through KapatClick; other keys go on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        guarded([this] { KapatClick(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace karven
