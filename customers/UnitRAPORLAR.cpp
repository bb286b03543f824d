/*
 * Builds a small tool window of four coloured tiles, each a flat button filling a panel, and
 * connects them to report handlers. The debts report reads all its data first and then previews
 * it. The products report hands the preview a reader, which the preview calls with its own
 * ReportWork so reading can stop between rows. The sales tile opens the TformSatisRaporuS options
 * window. After building, the window is scaled, its panels and the window itself are given rounded
 * clipping, and it is centred before its opener is locked.
 */
#include "customers/UnitRAPORLAR.h"

#include "customers/UnitSatisRaporuS.h"
#include "customers/logic/ShopReports.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"
#include "report/BuiltinReports.h"
#include "report/ui/ReportPreview.h"
#include "report/ui/ReportWork.h"

#include <QPushButton>

namespace karven {

namespace {

// Shared fill of the three report tiles; the close tile is red.
const QColor Blue(33, 111, 197);

// A coloured panel filled by a flat button with a bold white caption.
QPushButton* tile(QWidget* parent, const QString& panelName, const QString& buttonName, const QString& caption,
                  const QColor& colour, QPoint at, QWidget*& panel)
{
    // The panel goes back through the reference so the caller can keep it in m_panels for the
    // rounded clipping later.
    panel = new QWidget(parent);
    panel->setObjectName(panelName);
    panel->setGeometry(QRect(at, QSize(170, 121)));
    // Without autoFillBackground the palette's Window colour would not be painted.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(buttonName);
    // The button covers the whole 170 by 121 panel, so any click on the tile reaches it.
    button->setGeometry(QRect(QPoint(0, 0), panel->size()));
    button->setFlat(true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    button->setFont(font);
    // A transparent background and no border let the panel's colour show through the flat button.
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; background: transparent; }"));
    return button;
}

// Both failures end in one error prompt: missing data shows the reader's error, and a failed
// preview shows the text that preview writes into failure, which starts as that same error.
void previewReport(const ReportTemplate& report, const std::optional<ReportData>& data, const QString& error,
                   QWidget* parent)
{
    QString failure = error;
    if (!data || !ReportPreview::preview(report, *data, QString(), parent, &failure))
        prompt().error(failure, parent);
}

} // namespace

TFormRAPORLAR::TFormRAPORLAR(const QSqlDatabase& db, QWidget* opener)
    : ToolWindow(opener, QStringLiteral("FormRAPORLAR"), QStringLiteral("RAPORLAR"), {382, 282}), m_db(db)
{
    // The order of these calls sets m_panels indices 0 to 3, which are used only by the clipping
    // loop below.
    QPushButton* debts = tile(this, QStringLiteral("sPanel0"), QStringLiteral("sSpeedButton17"),
                              QStringLiteral("MÜŞTERİ\nBORÇLARI\nRAPORU"), Blue, {14, 14}, m_panels[0]);
    QPushButton* products = tile(this, QStringLiteral("sPanel2"), QStringLiteral("sSpeedButton2"),
                                 QStringLiteral("TÜM ÜRÜNLER\nRAPORU"), Blue, {198, 14}, m_panels[1]);
    QPushButton* sales = tile(this, QStringLiteral("sPanel1"), QStringLiteral("sSpeedButton1"),
                              QStringLiteral("SATIŞ\nRAPORU"), Blue, {14, 147}, m_panels[2]);
    QPushButton* close = tile(this, QStringLiteral("sPanel5"), QStringLiteral("sSpeedButton6"), QStringLiteral("KAPAT"),
                              Qt::red, {198, 147}, m_panels[3]);
    connectGuarded(debts, &QPushButton::clicked, this, [this] { sSpeedButton17Click(); });
    connectGuarded(products, &QPushButton::clicked, this, [this] { sSpeedButton2Click(); });
    connectGuarded(sales, &QPushButton::clicked, this, [this] { sSpeedButton1Click(); });
    connectGuarded(close, &QPushButton::clicked, this, [this] { sSpeedButton6Click(); });

    scaleToScreen(1024);
    keepTextsFitted(this);
    // Runs after scaleToScreen, so the clip is applied to the scaled panels.
    for (QWidget* panel : m_panels)
        applyRoundedClip(panel);
    applyRoundedClip(this);
    centreOnScreen();
    lockOpener();
}

void TFormRAPORLAR::sSpeedButton17Click()
{
    QString error;
    // All data is read before the preview; a missing result goes on to previewReport together with
    // its error text.
    const std::optional<ReportData> data = customerDebtsReportData(m_db, &error);
    previewReport(customerDebtsReport(), data, error, this);
}

void TFormRAPORLAR::sSpeedButton2Click()
{
    // The preview calls this with its own ReportWork, whose rowKeepGoing is passed to the reader
    // so reading can stop between rows.
    const auto read = [this](ReportWork& work, QString* error) {
        return productsReportData(m_db, error, work.rowKeepGoing());
    };
    QString error;
    if (!ReportPreview::preview(productsReport(), read, QString(), this, &error))
        prompt().error(error, this);
}

void TFormRAPORLAR::sSpeedButton1Click()
{
    // This window is passed as the opener, so this window is the one locked while the options are
    // open.
    ToolWindow::open<TformSatisRaporuS>(m_db, this);
}

void TFormRAPORLAR::sSpeedButton6Click()
{
    close();
}

} // namespace karven
