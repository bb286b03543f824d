#include "report/ReportPainter.h"

#include "platform/FileWriter.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace karven {

namespace {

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
    if (object.shadow > 0) {
        const double s = px(object.shadow);
        painter.fillRect(QRectF(rect.left() + s, rect.bottom(), rect.width(), s), Qt::gray);
        painter.fillRect(QRectF(rect.right(), rect.top() + s, s, rect.height()), Qt::gray);
    }
    if (object.fill.isValid())
        painter.fillRect(rect, object.fill);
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
    const double textHeight = object.showText ? QFontMetricsF(font).height() : 0;
    const double module = px(object.moduleWidth);
    const double barHeight = std::max(module, frame.height() - textHeight);
    for (const BarcodeSymbol::Bar& bar : symbol.bars) {
        const double height = std::min(frame.height(), barHeight + bar.extension * module);
        painter.fillRect(QRectF(frame.left() + bar.x * module, frame.top(), bar.width * module, height), object.color);
    }
    if (!object.showText)
        return;
    painter.setFont(font);
    painter.setPen(object.color);
    for (const BarcodeSymbol::Caption& caption : symbol.captions) {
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
        // The lines as laid out: fitted to the box, so nothing is clipped.
        painter.setFont(reportQFont(object.font));
        painter.setPen(object.color);
        for (const ReportTextLine& line : reportTextLines(placed))
            painter.drawText(QPointF(frame.left() + px(line.frameRect.left()), frame.top() + px(line.baseline)),
                             line.text);
        break;
    }
    case ReportObject::Type::Picture:
        paintFrame(painter, object, rect);
        if (!placed.picture.isNull()) {
            const QSizeF size = QSizeF(placed.picture.size()).scaled(rect.size(), Qt::KeepAspectRatio);
            const QRectF target(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
            painter.drawImage(target, placed.picture);
        }
        break;
    case ReportObject::Type::Barcode:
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
    painter.setClipRect(QRectF(0, 0, px(page.size.width()), px(page.size.height())));
    for (const PlacedObject& object : page.objects)
        paintReportObject(painter, object);
    painter.restore();
}

bool paintReportDocument(QPagedPaintDevice& device, const ReportDocument& document, QString* error)
{
    if (document.pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("Raporda sayfa yok.");
        return false;
    }
    auto pageSize = [](const ReportPage& page) {
        return QPageSize(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    device.setPageSize(pageSize(document.pages.first()));
    device.setPageMargins(QMarginsF());
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Yazdırma başlatılamadı.");
        return false;
    }
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        if (i > 0) {
            device.setPageSize(pageSize(document.pages.at(i)));
            device.newPage();
        }
        painter.save();
        painter.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
        paintReportPage(painter, document.pages.at(i));
        painter.restore();
    }
    return painter.end();
}

bool writeReportPdf(const ReportDocument& document, const QString& path, QString* error)
{
    // Painted in memory first: the file is then written whole, or the one there stays as it was.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&bytes);
        writer.setCreator(QStringLiteral("KARVEN"));
        writer.setResolution(600);
        if (!paintReportDocument(writer, document, error)) {
            if (error && document.pages.size() > 0)
                *error = QStringLiteral("\"%1\" PDF dosyası yazılamadı.").arg(path);
            return false;
        }
    }
    QString failure;
    if (!writeFileWhole(path, bytes.data(), &failure)) {
        if (error)
            *error = QStringLiteral("PDF dosyası yazılamadı:\n%1").arg(failure);
        return false;
    }
    return true;
}

} // namespace karven
