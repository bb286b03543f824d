#pragma once

#include "report/ReportLayout.h"
#include "report/ReportPages.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace karven {

class ReportPageView;
class ReportWork;

// The report preview: the laid-out pages at a chosen zoom, page navigation, printing to the configured
// printer without a print dialog, and saving as PDF. It opens maximised and modal. It keeps the pages packed and
// unpacks the one shown; a long report's layout, PDF and printing show a progress (see ReportWork).
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    ReportPreview(const ReportPages& pages, const QString& printerName, QWidget* parent = nullptr);
    ReportPreview(const ReportDocument& document, const QString& printerName, QWidget* parent = nullptr);

    // Shows the pages modally, maximised; returns when the preview is closed. parent (or a window it lies in) closed
    // meanwhile goes once the preview has returned.
    static void preview(const ReportPages& pages, const QString& printerName, QWidget* parent = nullptr);
    static void preview(const ReportDocument& document, const QString& printerName, QWidget* parent = nullptr);
    // Lays the report out now, with a progress over parent, and previews it; false and a Turkish error when the
    // layout fails. A layout the user cancelled shows nothing and says nothing (true).
    static bool preview(const ReportTemplate& report, const ReportData& data, const QString& printerName,
                        QWidget* parent, QString* error);
    // The same for data read now: one progress over parent from the click to the preview, through the read
    // (readData asks work.rowKeepGoing() with each row; it gives nothing with *error set when the read fails, and
    // nothing with no error when the user cancelled) and the layout.
    using DataReader = std::function<std::optional<ReportData>(ReportWork& work, QString* error)>;
    static bool preview(const ReportTemplate& report, const DataReader& readData, const QString& printerName,
                        QWidget* parent, QString* error);

    int pageCount() const { return m_pages.count(); }
    // The page shown, unpacked.
    const ReportPage& shownPage() const { return m_shown; }
    double zoom() const { return m_zoom; }
    void showPage(int index);
    void setZoom(double zoom);

    // Prints every page on the configured printer through the printer sink and shows what the print service
    // answered (the job's number, or why it was not taken, also in a message). The print shows a progress while
    // the pages are painted and the service answers; a long save shows one with "İptal", which leaves no file.
    bool printReport();
    bool savePdf(const QString& path);
    // The last message shown in the window's status line (a print or save failure, or a confirmation).
    QString statusText() const;

private:
    void askAndSavePdf();
    void updateControls();
    void showStatus(const QString& text);

    ReportPages m_pages;
    ReportPage m_shown;
    int m_shownIndex = -1;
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
