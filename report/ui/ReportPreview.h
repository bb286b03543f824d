#pragma once

#include "report/ReportLayout.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QScrollArea;

namespace karven {

class ReportPageView;

// The report preview: the laid-out pages at a chosen zoom, page navigation, printing to the configured
// printer without a print dialog, and saving as PDF. It opens maximised and modal.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    ReportPreview(const ReportDocument& document, const QString& printerName, QWidget* parent = nullptr);

    // Shows the pages modally, maximised; returns when the preview is closed.
    static void preview(const ReportDocument& document, const QString& printerName, QWidget* parent = nullptr);
    // Lays the report out now and previews it; false and a Turkish error when the layout fails.
    static bool preview(const ReportTemplate& report, const ReportData& data, const QString& printerName,
                        QWidget* parent, QString* error);

    int pageCount() const { return int(m_document.pages.size()); }
    double zoom() const { return m_zoom; }
    void showPage(int index);
    void setZoom(double zoom);

    // Prints every page on the configured printer through the printer sink; a failure is shown in the window.
    bool printReport();
    bool savePdf(const QString& path);
    // The last message shown in the window's status line (a print or save failure, or a confirmation).
    QString statusText() const;

private:
    void askAndSavePdf();
    void updateControls();
    void showStatus(const QString& text);

    ReportDocument m_document;
    QString m_printerName;
    int m_page = 0;
    double m_zoom = 1.0;
    ReportPageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
};

} // namespace karven
