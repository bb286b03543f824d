#pragma once

#include "report/ReportTemplateFile.h"
#include "report/ui/ReportDesigner.h"

#include <QPointer>
#include <QWidget>

namespace karven {

class HomeTileButton;

// The report design launcher "TASARIM DIZAYN": four tiles that open the template editor on the barcode
// label, the receipt and the shelf label as the program holds them now, and "KAPAT". What the user keeps
// there stays in force for the rest of the run. The settings window that opens it stays disabled until it
// closes.
class TFormTASARIMDIZAYN : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 1024;

    explicit TFormTASARIMDIZAYN(QWidget* settingsWindow);

    // What the settings window's "TASARIM DİZAYN" button does: create the launcher, show it and round it.
    static TFormTASARIMDIZAYN* open(QWidget* settingsWindow);

    void FormCreate();
    void sSpeedButton17Click(); // "BARKOD"
    void sSpeedButton2Click();  // "FİŞ"
    void sSpeedButton1Click();  // "ETİKET"
    void sSpeedButton6Click();  // "KAPAT"

    // The editor opened by the last tile, while it is open.
    ReportDesigner* designer() const { return m_designer; }

    // The shelf label as the editor last left it in this run; only the editor shows it.
    static ReportTemplateInForce& shelfLabelInForce();

private:
    QWidget* addTile(const QString& number, const QString& caption, const QColor& colour, const QRect& rect);

    QPointer<QWidget> m_settingsWindow;
    QPointer<ReportDesigner> m_designer;
    QWidget* sPanel17 = nullptr;
    QWidget* sPanel2 = nullptr;
    QWidget* sPanel1 = nullptr;
    QWidget* sPanel6 = nullptr;
};

} // namespace karven
