/*
 * Shows one day's receipts in the left grid, the lines of the current receipt in the middle grid
 * and the day's figures in a panel beside them. The constructor builds both list models and the
 * layout, then FormCreate loads the receipts for the single day and computes the summary once;
 * nothing later reloads either. Each change of the current receipt row runs
 * tableSatislarAfterScroll, which reloads the lines model for that receipt's key. "Gün Raporu"
 * prints the panel's figures, and Kapat or Esc closes the window.
 */
#include "customers/UnitBugununSatislari.h"

#include "customers/SalesFiguresPanel.h"
#include "customers/SalesWindowParts.h"
#include "customers/logic/SalesLists.h"
#include "customers/logic/SalesSummary.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace karven {

namespace {

using Kind = SalesListModel::Kind;

} // namespace

TformBugununSatislari::TformBugununSatislari(const QSqlDatabase& db, const Session& session, const QDate& today,
                                             QWidget* parent)
    : QWidget(parent), m_db(db), m_session(session), m_today(today)
{
    setObjectName(QStringLiteral("formBugununSatislari"));
    setWindowTitle(QStringLiteral("Bugünün Satışları"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);

    // Column order matters: index 2 is the date column hidden below, and the widths given to
    // salesGrid follow this order.
    m_sales = new SalesListModel(db,
                                 {{QStringLiteral("Fiş No"), Kind::Text},
                                  {QStringLiteral("Cari No"), Kind::Text},
                                  {QStringLiteral("Satış Tarihi"), Kind::Date},
                                  {QStringLiteral("Toplam Tutar"), Kind::Money},
                                  {QStringLiteral("İndirim"), Kind::Money}},
                                 this);
    m_lines = new SalesListModel(db,
                                 {{QStringLiteral("Stok No"), Kind::Text},
                                  {QStringLiteral("Stok Adı"), Kind::Text},
                                  {QStringLiteral("Adet"), Kind::Quantity},
                                  {QStringLiteral("Satış Fiyatı"), Kind::Money}},
                                 this);

    Label2 = new QLabel(QStringLiteral("Bugünün Satışları"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont big = font;
    big.setPixelSize(31);
    Label2->setFont(big);
    // The title keeps its own height: the grids below would squeeze it to a third of its size.
    Label2->setMinimumHeight(QFontMetrics(big).height());
    Label4 = new QLabel(QStringLiteral("Satışlar"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 = new QLabel(QStringLiteral("Satışa Ait Ürünler"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    // Widths follow the model's columns, so the zero goes to the date column, which is hidden
    // anyway.
    DBGrid1 = salesGrid(this, QStringLiteral("DBGrid1"), m_sales, {43, 57, 0, 92, 58});
    DBGrid2 = salesGrid(this, QStringLiteral("DBGrid2"), m_lines, {49, 206, 43, 87});
    GroupBox1 = new SalesFiguresPanel(SalesFiguresPanel::Kind::DaySummary, this);
    BitBtn2 = new QPushButton(QStringLiteral("Gün Raporu"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    Kapat = new QPushButton(QStringLiteral("Kapat"), this);
    Kapat->setObjectName(QStringLiteral("Kapat"));
    QFont closeFont = font;
    closeFont.setPixelSize(23);
    Kapat->setFont(closeFont);
    Kapat->setMinimumHeight(40);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label2, 0, 0, 1, 3);
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(Label5, 1, 1);
    grid->addWidget(DBGrid1, 2, 0, 3, 1);
    grid->addWidget(DBGrid2, 2, 1, 3, 1);
    grid->addWidget(GroupBox1, 2, 2);
    grid->addWidget(BitBtn2, 3, 2);
    grid->addWidget(Kapat, 4, 2, Qt::AlignBottom);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 3);
    // The day is the window's own: its column stays hidden through every load.
    DBGrid1->hideColumn(2);
    // Hiding it again on every reset keeps the date out of view after each load, not only after
    // the first.
    connect(m_sales, &QAbstractItemModel::modelReset, DBGrid1, [this] { DBGrid1->hideColumn(2); });
    keepTextsFitted(this);

    // Moving the current receipt, by click or keyboard, reloads the lines grid for it.
    connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { tableSatislarAfterScroll(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connectGuarded(Kapat, &QPushButton::clicked, this, [this] { KapatClick(); });
    // Runs after the selection connection exists, so selecting the last row inside it already
    // loads that receipt's lines.
    FormCreate();
}

void TformBugununSatislari::FormCreate()
{
    QString error;
    // Both ends of the range are m_today, so only that day's receipts load. On a failure the
    // summary and the selection are skipped, leaving the panel and the lines grid empty.
    if (!m_sales->loadSales(DateRange{m_today, m_today}, &error)) {
        prompt().error(error, this);
        return;
    }
    const std::optional<SalesFigures> figures = daySummaryStatistics(m_db, m_today, &error);
    if (!figures) {
        prompt().error(error, this);
        return;
    }
    GroupBox1->setTexts(summaryTexts(*figures));
    // The day's last receipt is chosen, with its lines, as a walk over the day would leave it.
    while (m_sales->canFetchMore())
        m_sales->fetchMore();
    // Fetching until nothing is left makes rowCount() - 1 the day's last receipt rather than the
    // last of a first batch. With no receipts no row change is signalled, so the lines are loaded
    // directly for row -1.
    if (m_sales->rowCount() > 0)
        DBGrid1->selectRow(m_sales->rowCount() - 1);
    else
        tableSatislarAfterScroll();
}

void TformBugununSatislari::tableSatislarAfterScroll()
{
    // With no current row, -1 is passed to keyAt; the empty-day path of FormCreate ends up here
    // that way.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    QString error;
    if (!m_lines->loadLines(m_sales->keyAt(row), &error))
        prompt().error(error, this);
}

void TformBugununSatislari::BitBtn2Click()
{
    // Prints the figures already in the panel, computed when the window opened; the session names
    // who prints.
    previewSummary(*GroupBox1, m_session, m_db, this);
}

void TformBugununSatislari::KapatClick()
{
    close();
}

void TformBugununSatislari::keyPressEvent(QKeyEvent* event)
{
    // Esc takes the same close path as the Kapat button.
    if (event->key() == Qt::Key_Escape) {
        guarded([this] { KapatClick(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace karven
