/*
 * Shows laid-out report pages one at a time in a modal dialog, with zoom, page buttons, printing
 * and PDF export. The dialog holds the page set, a page index and a zoom. updateControls is the
 * one place that fetches the current page into m_shown, gives it to ReportPageView with the zoom,
 * and refreshes the labels and buttons, so showPage and setZoom only clamp their value and call
 * it. The static preview functions first read and lay out data under a ReportWork progress, then
 * run the dialog with exec until it closes.
 */
#include "report/ui/ReportPreview.h"

#include "platform/Prompt.h"
#include "platform/ui/DeletionHold.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowManager.h"

#include "report/ReportPainter.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportWork.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace karven {

namespace {

// Zoom stays between 25% and 400%, and the zoom buttons are disabled at these limits.
constexpr double minimumZoom = 0.25;
constexpr double maximumZoom = 4.0;
// Four presses from 1.0 give 1.25, 1.5625, about 1.95 and about 2.44; a press beyond 4.0 is
// clamped to 4.0.
constexpr double zoomStep = 1.25;

} // namespace

// One page on white paper at the preview's zoom.
class ReportPageView : public QWidget
{
public:
    explicit ReportPageView(QWidget* parent) : QWidget(parent) {}

    // The widget's size is the page size in millimetres divided by millimetresPerPixel and
    // multiplied by zoom, rounded up so that no edge pixel is cut off. A null page gives size 0 by
    // 0.
    void setPage(const ReportPage* page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        const QSizeF size = page ? page->size / millimetresPerPixel * zoom : QSizeF();
        setFixedSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        update();
    }

protected:
    // The painter is scaled before painting, so paintReportPage draws in unzoomed page pixels.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!m_page)
            return;
        painter.scale(m_zoom, m_zoom);
        paintReportPage(painter, *m_page);
    }

private:
    // Points at ReportPreview's m_shown, which the view does not own.
    const ReportPage* m_page = nullptr;
    double m_zoom = 1.0;
};

ReportPreview::ReportPreview(const ReportDocument& document, const QString& printerName, QWidget* parent)
    : ReportPreview(ReportPages(document), printerName, parent)
{
}

ReportPreview::ReportPreview(const ReportPages& pages, const QString& printerName, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_printerName(printerName)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Önizleme"));
    // Modal, so the window that opened it does not react while it shows.
    setModal(true);

    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* print = button(QStringLiteral("yazdirButton"), QStringLiteral("Yazdır"));
    QPushButton* pdf = button(QStringLiteral("pdfButton"), QStringLiteral("PDF Kaydet"));
    m_zoomOut = button(QStringLiteral("uzaklastirButton"), QStringLiteral("Uzaklaştır"));
    m_zoomIn = button(QStringLiteral("yakinlastirButton"), QStringLiteral("Yakınlaştır"));
    m_first = button(QStringLiteral("ilkSayfaButton"), QStringLiteral("İlk"));
    m_previous = button(QStringLiteral("oncekiSayfaButton"), QStringLiteral("Önceki"));
    m_next = button(QStringLiteral("sonrakiSayfaButton"), QStringLiteral("Sonraki"));
    m_last = button(QStringLiteral("sonSayfaButton"), QStringLiteral("Son"));
    QPushButton* close = button(QStringLiteral("kapatButton"), QStringLiteral("Kapat"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("sayfaLabel"));
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("yakinlikLabel"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("durumLabel"));
    m_status->setTextFormat(Qt::PlainText);

    auto* tools = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{print, pdf, m_zoomOut, m_zoomLabel, m_zoomIn, m_first, m_previous,
                                                      m_pageLabel, m_next, m_last})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(close);

    m_view = new ReportPageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sayfaAlani"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_status);

    connect(print, &QPushButton::clicked, this, [this] { printReport(); });
    connect(pdf, &QPushButton::clicked, this, &ReportPreview::askAndSavePdf);
    connect(m_zoomIn, &QPushButton::clicked, this, [this] { setZoom(m_zoom * zoomStep); });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] { setZoom(m_zoom / zoomStep); });
    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    updateControls();
    keepTextsFitted(this);
}

void ReportPreview::preview(const ReportPages& pages, const QString& printerName, QWidget* parent)
{
    // The window that asked may be closed while the preview shows; deleted then, it would take the preview along.
    const DeletionHold held(parent);
    // The dialog lives on the stack, and exec blocks until it is closed.
    ReportPreview window(pages, printerName, parent);
    ownWindow(&window, parent);
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

void ReportPreview::preview(const ReportDocument& document, const QString& printerName, QWidget* parent)
{
    preview(ReportPages(document), printerName, parent);
}

bool ReportPreview::preview(const ReportTemplate& report, const ReportData& data, const QString& printerName,
                            QWidget* parent, QString* error)
{
    // Wraps the given data in a reader that returns a copy of it, so both overloads share one
    // path.
    return preview(
        report, [&data](ReportWork&, QString*) { return std::optional<ReportData>(data); }, printerName, parent, error);
}

// Reads the data, then lays it out, under one progress whose step changes between them. It returns
// false only with a failure message. A stop during reading or layout returns true with an empty
// error, and nothing is shown.
bool ReportPreview::preview(const ReportTemplate& report, const DataReader& readData, const QString& printerName,
                            QWidget* parent, QString* error)
{
    ReportPages pages;
    {
        ReportWork work(parent, ReportWork::Step::Reading);
        QString failure;
        std::optional<ReportData> data = readData(work, &failure);
        bool laidOut = false;
        if (data) {
            work.setStep(ReportWork::Step::Layout);
            laidOut = work.layOut(report, *data, &pages, &failure);
            // After a successful layout, any message left over from reading is dropped.
            if (laidOut)
                failure.clear();
            // Under the progress, stopped or not: the rows of a whole catalogue take a while to go.
            work.letGo(*data);
        }
        if (!laidOut) {
            if (error)
                *error = failure;
            return failure.isEmpty(); // cancelled
        }
        // "İptal" while the rows went shows nothing.
        if (work.cancelled())
            return true;
    }
    preview(pages, printerName, parent);
    return true;
}

void ReportPreview::showPage(int index)
{
    // With 5 pages, showPage(7) shows index 4. With no pages, the upper bound max(0, -1) is 0, so
    // the index stays 0.
    m_page = std::clamp(index, 0, std::max(0, pageCount() - 1));
    updateControls();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, minimumZoom, maximumZoom);
    updateControls();
}

// The progress cannot be stopped here. The answer's message always goes to the status line, and is
// also shown as a warning when the print was not taken.
bool ReportPreview::printReport()
{
    PrintAnswer answer;
    {
        // Up while the pages are painted and the print service answers (or its bound runs out).
        ReportWork work(this, ReportWork::Step::Printing, pageCount(), WorkProgress::Stop::NotCancellable);
        answer = printerSink().print(m_pages, m_printerName, work.keepGoing());
    }
    showStatus(answer.message);
    if (!answer.taken())
        prompt().warning(answer.message, this);
    return answer.taken();
}

// Three outcomes: saved, cancelled with no error (status only), or failed (status and warning).
bool ReportPreview::savePdf(const QString& path)
{
    QString error;
    bool saved = false;
    bool cancelled = false;
    {
        ReportWork work(this, ReportWork::Step::Pdf, pageCount());
        saved = writeReportPdf(m_pages, path, &error, work.keepGoing());
        cancelled = work.cancelled();
    }
    if (saved) {
        showStatus(QStringLiteral("\"%1\" kaydedildi.").arg(path));
    } else if (cancelled && error.isEmpty()) {
        showStatus(QStringLiteral("PDF kaydı iptal edildi."));
    } else {
        showStatus(error);
        prompt().warning(error, this);
    }
    return saved;
}

QString ReportPreview::statusText() const
{
    return m_status->text();
}

void ReportPreview::askAndSavePdf()
{
    QString path = prompt().saveFileName(QStringLiteral("PDF olarak kaydet"), QString(),
                                         QStringLiteral("PDF dosyaları (*.pdf)"), this);
    if (path.isEmpty())
        return;
    // "rapor" becomes "rapor.pdf", while "RAPOR.PDF" is left as it is, because the check ignores
    // case.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    savePdf(path);
}

void ReportPreview::updateControls()
{
    const bool hasPages = pageCount() > 0;
    // A page is fetched only when the index changes, so zoom changes do not fetch it again.
    if (hasPages && m_shownIndex != m_page) {
        m_shown = m_pages.page(m_page);
        m_shownIndex = m_page;
    }
    m_view->setPage(hasPages ? &m_shown : nullptr, m_zoom);
    m_pageLabel->setText(QStringLiteral("Sayfa %1 / %2").arg(hasPages ? m_page + 1 : 0).arg(pageCount()));
    // A zoom of 1.5625 shows as "%156".
    m_zoomLabel->setText(QStringLiteral("%%1").arg(std::lround(m_zoom * 100)));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    // Forward buttons are enabled only while another page follows; with no pages, all four page
    // buttons are disabled.
    m_next->setEnabled(m_page + 1 < pageCount());
    m_last->setEnabled(m_page + 1 < pageCount());
    m_zoomIn->setEnabled(m_zoom < maximumZoom);
    m_zoomOut->setEnabled(m_zoom > minimumZoom);
}

void ReportPreview::showStatus(const QString& text)
{
    m_status->setText(text);
}

} // namespace karven
