/*
 * Builds a frameless top-level launcher over the settings window with four tiles, then FormCreate
 * scales it, locks the opener, rounds the panels, centres the window and connects each tile
 * button, found by object name, to its handler. Three handlers open ReportDesigner on a template
 * in force with sample data, a printer name and a layout check. The newest editor is kept in a
 * QPointer, which clears when that editor is destroyed. The shelf label template is a
 * function-local static, so the editor's changes to it last for the run.
 */
#include "settings/UnitTASARIMDIZAYN.h"

#include "catalogue/logic/LabelPrinting.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HomeTileButton.h"
#include "platform/ui/WindowShape.h"
#include "report/BuiltinReports.h"
#include "report/ui/ReportDesigner.h"
#include "report/ui/ReportPicturesWait.h"
#include "sale/logic/ReceiptModes.h"
#include "settings/SettingsTile.h"

namespace karven {

TFormTASARIMDIZAYN::TFormTASARIMDIZAYN(QWidget* settingsWindow)
    : QWidget(settingsWindow, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_settingsWindow(settingsWindow)
{
    setObjectName(QStringLiteral("FormTASARIMDIZAYN"));
    setWindowTitle(QStringLiteral("TASARIM DIZAYN"));
    // KAPAT's close() therefore destroys the launcher as well as hiding it.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, settingsColour("clGradientInactiveCaption"));
    setPalette(background);
    resize(378, 283);

    const QColor tile = settingsTileBlue();
    sPanel17 = addTile(QStringLiteral("17"), QStringLiteral("BARKOD"), tile, QRect(14, 14, 170, 121));
    sPanel2 = addTile(QStringLiteral("2"), QStringLiteral("FİŞ"), tile, QRect(194, 14, 170, 121));
    sPanel1 = addTile(QStringLiteral("1"), QStringLiteral("ETİKET"), tile, QRect(14, 148, 170, 121));
    sPanel6 = addTile(QStringLiteral("6"), QStringLiteral("KAPAT"), settingsColour("clRed"), QRect(194, 148, 170, 121));

    FormCreate();
}

// addSettingsTile returns the tile's button; its parent is the panel, which FormCreate rounds.
QWidget* TFormTASARIMDIZAYN::addTile(const QString& number, const QString& caption, const QColor& colour,
                                     const QRect& rect)
{
    return addSettingsTile(this, QStringLiteral("sPanel") + number, QStringLiteral("sSpeedButton") + number, caption,
                           colour, rect, 19)
        ->parentWidget();
}

TFormTASARIMDIZAYN* TFormTASARIMDIZAYN::open(QWidget* settingsWindow)
{
    auto* launcher = new TFormTASARIMDIZAYN(settingsWindow);
    launcher->show();
    // The whole window is rounded here, after show(); its panels are rounded in FormCreate.
    applyRoundedClip(launcher);
    return launcher;
}

void TFormTASARIMDIZAYN::FormCreate()
{
    const QSize screen = ScreenMetrics::primaryScreenSize();
    // A width that is not positive leaves the design size unscaled.
    if (screen.width() > 0)
        scaleWidgetTree(this, screen.width(), DesignWidth);
    if (m_settingsWindow)
        OpenerLock::lock(m_settingsWindow, this);
    for (QWidget* panel : {sPanel17, sPanel1, sPanel2, sPanel6})
        applyRoundedClip(panel);
    // Centring uses the size after scaling; an unscaled 378×283 window on a 1920×1080 screen moves
    // to (771, 398).
    if (screen.isValid())
        move((screen.width() - width()) / 2, (screen.height() - height()) / 2);

    // The names looked up must match those addTile builds from each tile number.
    connectGuarded(findChild<HomeTileButton*>(QStringLiteral("sSpeedButton17")), &HomeTileButton::clicked, this,
                   [this] { sSpeedButton17Click(); });
    connectGuarded(findChild<HomeTileButton*>(QStringLiteral("sSpeedButton2")), &HomeTileButton::clicked, this,
                   [this] { sSpeedButton2Click(); });
    connectGuarded(findChild<HomeTileButton*>(QStringLiteral("sSpeedButton1")), &HomeTileButton::clicked, this,
                   [this] { sSpeedButton1Click(); });
    connectGuarded(findChild<HomeTileButton*>(QStringLiteral("sSpeedButton6")), &HomeTileButton::clicked, this,
                   [this] { sSpeedButton6Click(); });
}

ReportTemplateInForce& TFormTASARIMDIZAYN::shelfLabelInForce()
{
    // Constructed from shelfLabelReport on the first call only, then shared by every later call.
    static ReportTemplateInForce shelfLabel(shelfLabelReport);
    return shelfLabel;
}

void TFormTASARIMDIZAYN::sSpeedButton17Click()
{
    // Each click opens a new editor and m_designer points at the newest; an earlier one is not
    // closed here.
    m_designer =
        ReportDesigner::open(LabelLayout::inForce(), labelSampleData(), labelPrinterName(), this, checkLabelLayout);
}

void TFormTASARIMDIZAYN::sSpeedButton2Click()
{
    // "Kaydet" decodes the template's pictures beside the window, as FİŞ AYARI does.
    const auto check = [](const ReportTemplate& report, QString* error) {
        // Unlike sBitBtn4Click in the settings window, no parent widget is given to the picture
        // wait.
        return checkReceiptLayout(report, error, [](const QList<ReportPictureWanted>& pictures, QString* problem) {
            return waitForReportPictures(nullptr, pictures, problem);
        });
    };
    // The editor is given the printer stored for PaymentType::Nakit.
    m_designer = ReportDesigner::open(receiptTemplateInForce(), receiptSampleData(),
                                      ReceiptSettings::read(PaymentType::Nakit).printer, this, check);
}

void TFormTASARIMDIZAYN::sSpeedButton1Click()
{
    m_designer =
        ReportDesigner::open(shelfLabelInForce(), labelSampleData(), labelPrinterName(), this, checkLabelLayout);
}

void TFormTASARIMDIZAYN::sSpeedButton6Click()
{
    close();
}

} // namespace karven
