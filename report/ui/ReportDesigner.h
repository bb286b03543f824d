#pragma once

#include "report/ReportData.h"
#include "report/ReportDesign.h"

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace karven {

class ReportDesignCanvas;
class ReportTemplateInForce;

// The template editor: a report's template drawn to scale, its objects selected, moved and resized with
// the mouse or a finger, their text or field, font size, boldness, alignment and barcode type edited, a
// preview with sample data, and the template saved as a ".sablon" file of the working folder. It works on
// a copy. Opened on a report's template in force, it leaves in force on closing what the user keeps, saved
// to a file or not, for the rest of the run.
class ReportDesigner : public QWidget
{
    Q_OBJECT

public:
    // What a report asks of a template beyond the loader's rules before it is saved or left in force: false and
    // the Turkish fault (a receipt's template is laid out over a made-up sale).
    using TemplateCheck = std::function<bool(const ReportTemplate& report, QString* error)>;

    // fileName: the template file the report was loaded from (Kaydet writes there), empty for a built-in
    // one; sample: the rows the preview shows; printerName: where the preview prints.
    ReportDesigner(const ReportTemplate& report, const QString& fileName, const ReportData& sample,
                   const QString& printerName, QWidget* parent = nullptr);

    // Opens the editor maximised and application-modal: no other window of the program reacts until it
    // is closed. It frees itself when closed.
    static ReportDesigner* open(const ReportTemplate& report, const QString& fileName, const ReportData& sample,
                                const QString& printerName, QWidget* parent);
    // The same on the template in force of one of the program's reports. Closing leaves the edited template
    // in force when it is saved to a file or the user keeps it; unsaved changes the user gives up are dropped.
    // check: what saving or keeping a template asks beyond the loader's rules; none: those alone.
    static ReportDesigner* open(ReportTemplateInForce& inForce, const ReportData& sample, const QString& printerName,
                                QWidget* parent, TemplateCheck check = {});

    const ReportDesign& design() const { return m_design; }
    ReportDesignCanvas* canvas() const { return m_canvas; }

    void yeniClick();
    void acClick();
    bool kaydetClick();
    bool farkliKaydetClick();
    void onizlemeClick();
    void geriAlClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(const QString& name, const QString& text);
    void buildPanel(QWidget* panel);
    bool mayDiscard();
    // The report's own check of the template shown, said when it fails; true without one.
    bool passesCheck();
    // Shows how a save went; true when it was written.
    bool saved(bool ok, const QString& error);
    void designChanged();
    void updatePanel();
    void applyGeometry();
    void applyText();
    void fitZoom();
    void showStatus(const QString& text);

    // Changes not in a file that closing would drop unless the user keeps them.
    bool hasChangesOutsideFiles() const;

    ReportDesign m_design;
    ReportTemplateInForce* m_inForce = nullptr; // where closing leaves what the user keeps; none: a plain copy
    TemplateCheck m_check;
    ReportData m_sample;
    QString m_printerName;
    bool m_updating = false;
    bool m_fitting = true; // the page follows the window's width until the user zooms

    ReportDesignCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_remove = nullptr;
    QGroupBox* m_objectBox = nullptr;
    QLabel* m_type = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QComboBox* m_text = nullptr;
    QSpinBox* m_fontSize = nullptr;
    QCheckBox* m_bold = nullptr;
    QComboBox* m_align = nullptr;
    QComboBox* m_barcodeType = nullptr;
    QGroupBox* m_bandBox = nullptr;
    QLabel* m_bandName = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace karven
