/*
 * Paints laid-out report pages with a QPainter whose unit is a 96-per-inch pixel, turning each
 * object's millimetre rectangle into pixels. paintReportPages unpacks one page at a time from
 * ReportPages, gives the device that page's size before painting it, scales to the device's
 * resolution and asks keepGoing after each page. PDF output goes through paintPdf, either into a
 * file through writeFileStreamed, so the target is replaced only when the PDF is whole, or into a
 * byte array that is emptied on any failure.
 */
#include "report/ReportPainter.h"

#include "platform/FileWriter.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <functional>
#include <limits>

namespace karven {

namespace {

// Layout sizes are in millimetres; dividing by millimetresPerPixel gives painter pixels.
double px(double millimetres)
{
    return millimetres / millimetresPerPixel;
}

QRectF toPixels(const QRectF& rect)
{
    return QRectF(px(rect.x()), px(rect.y()), px(rect.width()), px(rect.height()));
}

// Turns the painter so that an object drawn into the returned rectangle lands rotated in rect.
QRectF rotatedFrame(QPainter& painter, const QRectF& rect, int rotation)
{
    // For 90 and 270 the returned frame has width and height swapped. For 90, the origin moves to
    // the rect's bottom-left and turns counter-clockwise, so the frame's x axis runs up the rect's
    // left edge. Any other rotation, 0 included, leaves the painter as it is and returns rect in
    // page coordinates.
    switch (rotation) {
    case 90:
        painter.translate(rect.left(), rect.bottom());
        painter.rotate(-90);
        return QRectF(0, 0, rect.height(), rect.width());
    case 180:
        painter.translate(rect.right(), rect.bottom());
        painter.rotate(180);
        return QRectF(0, 0, rect.width(), rect.height());
    case 270:
        painter.translate(rect.right(), rect.top());
        painter.rotate(90);
        return QRectF(0, 0, rect.height(), rect.width());
    default:
        return rect;
    }
}

void paintFrame(QPainter& painter, const ReportObject& object, const QRectF& rect)
{
    // The two shadow strips lie below and to the right of rect, offset by s, so the fill drawn
    // next does not cover them.
    if (object.shadow > 0) {
        const double s = px(object.shadow);
        painter.fillRect(QRectF(rect.left() + s, rect.bottom(), rect.width(), s), Qt::gray);
        painter.fillRect(QRectF(rect.right(), rect.top() + s, s, rect.height()), Qt::gray);
    }
    if (object.fill.isValid())
        painter.fillRect(rect, object.fill);
    // Fill and shadow are drawn even without a frame. Each flagged side is a separate line, so a
    // corner is drawn by both sides that meet there.
    if (object.frame == FrameNone)
        return;
    painter.setPen(QPen(object.frameColor, px(object.frameWidth)));
    if (object.frame & FrameLeft)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (object.frame & FrameTop)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (object.frame & FrameRight)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (object.frame & FrameBottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void paintBarcode(QPainter& painter, const PlacedObject& placed, const QRectF& frame)
{
    const ReportObject& object = placed.object;
    const BarcodeSymbol& symbol = placed.barcode;
    if (symbol.bars.isEmpty())
        return;
    const QFont font = reportQFont(object.font);
    // Bars leave room below for the caption but are never shorter than one module. For example, a
    // 100 px frame with 15 px text gives 85 px bars.
    const double textHeight = object.showText ? QFontMetricsF(font).height() : 0;
    const double module = px(object.moduleWidth);
    const double barHeight = std::max(module, frame.height() - textHeight);
    for (const BarcodeSymbol::Bar& bar : symbol.bars) {
        // A bar with an extension reaches that many modules lower, capped at the frame's height.
        const double height = std::min(frame.height(), barHeight + bar.extension * module);
        painter.fillRect(QRectF(frame.left() + bar.x * module, frame.top(), bar.width * module, height), object.color);
    }
    if (!object.showText)
        return;
    painter.setFont(font);
    painter.setPen(object.color);
    for (const BarcodeSymbol::Caption& caption : symbol.captions) {
        // Caption positions are in modules. A caption is centred on its anchor unless aligned Left
        // (it starts there) or Right (it ends there). TextDontClip lets it run past the measured
        // width.
        const double anchor = frame.left() + caption.x * module;
        const double width = QFontMetricsF(font).horizontalAdvance(caption.text);
        double left = anchor - width / 2;
        if (caption.align == ReportHAlign::Left)
            left = anchor;
        else if (caption.align == ReportHAlign::Right)
            left = anchor - width;
        painter.drawText(QRectF(left, frame.top() + barHeight, width, textHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, caption.text);
    }
}

} // namespace

void paintReportObject(QPainter& painter, const PlacedObject& placed)
{
    const ReportObject& object = placed.object;
    // The rotation and the pen and font changes stay inside this save/restore, so they do not
    // carry over to the next object.
    painter.save();
    const QRectF rect = toPixels(placed.rect);
    switch (object.type) {
    case ReportObject::Type::Line:
        painter.setPen(QPen(object.frameColor, px(object.frameWidth)));
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        break;
    case ReportObject::Type::Text: {
        paintFrame(painter, object, rect);
        const QRectF frame = rotatedFrame(painter, rect, object.rotation);
        // The lines as laid out: fitted to the box, so nothing is clipped. Where the painter paints only a part of the
        // page (a strip of a printer's image), the lines outside it are not drawn.
        double fromTop = -std::numeric_limits<double>::infinity();
        double toTop = std::numeric_limits<double>::infinity();
        // The clip is used only for unrotated text, where the frame's top maps straight onto the
        // page. Otherwise the infinite range draws every line. fromTop and toTop are millimetres
        // below the frame's top.
        if (object.rotation == 0 && painter.hasClipping()) {
            const QRectF clip = painter.clipBoundingRect();
            fromTop = (clip.top() - frame.top()) * millimetresPerPixel;
            toTop = (clip.bottom() - frame.top()) * millimetresPerPixel;
        }
        painter.setFont(reportQFont(object.font));
        painter.setPen(object.color);
        for (const ReportTextLine& line : reportTextLines(placed, nullptr, fromTop, toTop))
            painter.drawText(QPointF(frame.left() + px(line.frameRect.left()), frame.top() + px(line.baseline)),
                             line.text);
        break;
    }
    case ReportObject::Type::Picture:
        paintFrame(painter, object, rect);
        if (!placed.picture.isNull()) {
            // The picture is fitted inside the box, keeping its proportions, and centred. For
            // example, a 200×100 image in a 50×50 box becomes 50×25, drawn 12.5 px below the box's
            // top.
            const QSizeF size = QSizeF(placed.picture.size()).scaled(rect.size(), Qt::KeepAspectRatio);
            const QRectF target(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
            painter.drawImage(target, placed.picture);
        }
        break;
    case ReportObject::Type::Barcode:
        // No paintFrame here: a barcode gets no fill, frame or shadow.
        paintBarcode(painter, placed, rotatedFrame(painter, rect, object.rotation));
        break;
    }
    painter.restore();
}

void paintReportPage(QPainter& painter, const ReportPage& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Clips to the paper, so an object that runs past the page edge is cut off. The text case
    // above also reads this clip to skip lines.
    painter.setClipRect(QRectF(0, 0, px(page.size.width()), px(page.size.height())));
    for (const PlacedObject& object : page.objects)
        paintReportObject(painter, object);
    painter.restore();
}

bool paintReportPages(QPagedPaintDevice& device, const ReportPages& pages, QString* error,
                      const ReportKeepGoing& keepGoing)
{
    // Checked before the device is touched, so an empty report leaves the device unchanged.
    const int count = pages.count();
    if (count == 0) {
        if (error)
            *error = QStringLiteral("Raporda sayfa yok.");
        return false;
    }
    auto pageSize = [](const ReportPage& page) {
        return QPageSize(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    // The first page's size is set before begin(), which opens the first page. Later pages get
    // their size before newPage(), so each new page takes its own size.
    ReportPage page = pages.page(0);
    device.setPageSize(pageSize(page));
    // With zero margins, painter coordinates start at the paper's edge.
    device.setPageMargins(QMarginsF());
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Yazdırma başlatılamadı.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            page = pages.page(i);
            device.setPageSize(pageSize(page));
            device.newPage();
        }
        painter.save();
        // Converts 96-per-inch units to the device's resolution, e.g. 600/96 = 6.25 for the PDF
        // writer. It sits inside save/restore, so the scale does not build up from page to page.
        painter.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
        paintReportPage(painter, page);
        painter.restore();
        // Its false ends the painting with false and an empty error text (the painter is ended, so a caller that
        // must throw the output away does so from keepGoing).
        if (keepGoing && !keepGoing(i + 1)) {
            if (error)
                error->clear();
            return false;
        }
    }
    // When every page is painted, the result is whether the painter ends cleanly.
    return painter.end();
}

namespace {

bool paintPdf(QIODevice& out, const ReportPages& pages, QString* error, const ReportKeepGoing& keepGoing)
{
    QPdfWriter writer(&out);
    writer.setCreator(QStringLiteral("KARVEN"));
    // At 600 dots per inch, pictures and hairlines keep their detail in the PDF.
    writer.setResolution(600);
    return paintReportPages(writer, pages, error, keepGoing);
}

} // namespace

bool writeReportPdf(const ReportDocument& document, const QString& path, QString* error)
{
    // The document is packed into ReportPages; a one-page document is kept unpacked.
    return writeReportPdf(ReportPages(document), path, error);
}

bool writeReportPdf(const ReportPages& pages, const QString& path, QString* error, const ReportKeepGoing& keepGoing)
{
    if (pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("Raporda sayfa yok.");
        return false;
    }
    // Written straight into a new file beside the target, which takes the target's name only when the whole PDF is
    // there: a cancel or a failure leaves the file that was there as it was.
    bool painting = false;
    bool painted = false;
    QString paintFailure;
    QString fileFailure;
    // While the file goes to the disk the last page is asked again: the window answers, and a stop leaves no file.
    const int count = pages.count();
    // With no keepGoing, answer is empty and the file write is not interrupted.
    const auto answer = keepGoing ? std::function<bool()>([&] { return keepGoing(count); }) : std::function<bool()>();
    const bool written = writeFileStreamed(
        path,
        [&](QIODevice& out) {
            painting = true;
            painted = paintPdf(out, pages, &paintFailure, keepGoing);
            return painted;
        },
        &fileFailure, answer);
    if (written)
        return true;
    if (error) {
        // A disk failure is reported with its own text. A stop after painting and a cancel during
        // painting give an empty or disk text. A painting failure with a text gives a message
        // naming the path.
        if (!painting || (painted && !fileFailure.isEmpty()))
            *error = QStringLiteral("PDF dosyası yazılamadı:\n%1").arg(fileFailure);
        else if (painted)
            error->clear(); // stopped while the file went to the disk
        else if (!paintFailure.isEmpty())
            *error = QStringLiteral("\"%1\" PDF dosyası yazılamadı.").arg(path);
        else
            *error = fileFailure; // cancelled: nothing to say, unless the disk failed first
    }
    return false;
}

bool paintReportPdf(const ReportPages& pages, QByteArray* pdf, QString* error, const ReportKeepGoing& keepGoing)
{
    // Cleared first, so every false return leaves pdf empty.
    pdf->clear();
    if (pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("Raporda sayfa yok.");
        return false;
    }
    // The PDF writer writes straight into pdf through this buffer.
    QBuffer out(pdf);
    out.open(QIODevice::WriteOnly);
    const bool painted = paintPdf(out, pages, error, keepGoing);
    if (!painted)
        pdf->clear();
    return painted;
}

} // namespace karven
