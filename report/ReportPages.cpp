/*
 * Keeps a laid-out report's pages in memory compactly: a report of one page is held as it is, and
 * once a second page arrives every page is serialized with QDataStream and compressed. Object
 * styles, band names and pictures go once into tables that the packed bytes refer to by index, so
 * repeated logos and styles cost one copy. page() reads back exactly what pack() wrote, so the two
 * must keep the same fields in the same order and widths. The layout functions here collect pages
 * from layoutReportPages into such a store, lay out again after readying pictures that were not
 * ready, and check a template by laying a sample out.
 */
#include "report/ReportPages.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <utility>
#include <vector>

namespace karven {

namespace {

// Packing is quick rather than small: the pages of a long report are packed as fast as they are laid out.
constexpr int compressionLevel = 1;

} // namespace

// Packs pages as qCompress does (the length, big-endian, then a zlib stream), which qUncompress reads, with one
// compressor's state for all the pages of a report: set up and freed for each page, its 256 KB went back to the
// kernel after every page and was taken again for the next, and a report of 300 000 labels spent most of its time
// there.
class PageCompressor
{
public:
    // When setting up fails, m_ready stays false and every page falls back to qCompress.
    PageCompressor() { m_ready = deflateInit(&m_stream, compressionLevel) == Z_OK; }
    ~PageCompressor()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    PageCompressor(const PageCompressor&) = delete;
    PageCompressor& operator=(const PageCompressor&) = delete;

    QByteArray compress(const QByteArray& bytes)
    {
        // deflateReset keeps the state already allocated; a failed reset falls back to qCompress
        // for this page.
        if (!m_ready || deflateReset(&m_stream) != Z_OK)
            return qCompress(bytes, compressionLevel);
        constexpr size_t lengthBytes = 4;
        // deflateBound is the most one Z_FINISH can write, so one deflate call finishes the
        // stream; the buffer only grows.
        const uLong bound = deflateBound(&m_stream, uLong(bytes.size()));
        if (m_out.size() < lengthBytes + bound)
            m_out.resize(lengthBytes + bound);
        // The uncompressed size comes first, big-endian, as qUncompress expects it.
        qToBigEndian(quint32(bytes.size()), m_out.data());
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        m_stream.avail_in = uInt(bytes.size());
        m_stream.next_out = m_out.data() + lengthBytes;
        m_stream.avail_out = uInt(bound);
        // Anything short of a finished stream falls back to qCompress, whose output qUncompress
        // reads too.
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            return qCompress(bytes, compressionLevel);
        // Exactly as long as it is: a long report keeps hundreds of thousands of these.
        return QByteArray(reinterpret_cast<const char*>(m_out.data()), qsizetype(lengthBytes + m_stream.total_out));
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
    std::vector<Bytef> m_out; // kept from page to page
};

namespace {

// How a text's lines are stored: none, one line equal to the text (not stored twice), or a list of
// their own.
enum class Lines : quint8 { None, AsText, Own };

void writeBarcode(QDataStream& out, const BarcodeSymbol& symbol)
{
    // Type and counts are written as qint32; readBarcode reads them back in this same order.
    out << qint32(symbol.type) << symbol.width << qint32(symbol.bars.size());
    for (const BarcodeSymbol::Bar& bar : symbol.bars)
        out << bar.x << bar.width << bar.extension;
    out << qint32(symbol.captions.size());
    for (const BarcodeSymbol::Caption& caption : symbol.captions)
        out << caption.x << caption.text << qint32(caption.align);
}

BarcodeSymbol readBarcode(QDataStream& in)
{
    BarcodeSymbol symbol;
    qint32 type = 0;
    qint32 count = 0;
    in >> type >> symbol.width >> count;
    symbol.type = BarcodeType(type);
    symbol.bars.resize(count);
    for (BarcodeSymbol::Bar& bar : symbol.bars)
        in >> bar.x >> bar.width >> bar.extension;
    in >> count;
    symbol.captions.resize(count);
    for (BarcodeSymbol::Caption& caption : symbol.captions) {
        qint32 align = 0;
        in >> caption.x >> caption.text >> align;
        caption.align = ReportHAlign(align);
    }
    return symbol;
}

size_t styleHash(const ReportObject& style)
{
    // The hash covers only some fields, so styles that differ elsewhere share a hash; styleIndex
    // compares whole styles before reusing one.
    return qHashMulti(0, int(style.type), style.name, style.text, style.font.pixelSize, style.rect.x(), style.rect.y(),
                      style.rect.width(), style.rect.height(), style.moduleWidth);
}

} // namespace

ReportPages::ReportPages(const ReportDocument& document)
{
    for (const ReportPage& page : document.pages)
        append(page);
}

int ReportPages::styleIndex(const ReportObject& style)
{
    const size_t key = styleHash(style);
    // Every entry stored under the same hash is checked and the first equal style reused;
    // otherwise the style is appended.
    for (auto it = m_styleLookup.constFind(key); it != m_styleLookup.cend() && it.key() == key; ++it) {
        if (m_styles.at(it.value()) == style)
            return it.value();
    }
    m_styles.append(style);
    m_styleLookup.insert(key, int(m_styles.size() - 1));
    return int(m_styles.size() - 1);
}

int ReportPages::pictureIndex(const QString& file, const QImage& picture)
{
    // A null picture gets -1, which page() reads as no picture.
    if (picture.isNull())
        return -1;
    // A picture on every page (a logo) is read again for each; one copy serves them all.
    QList<int>& sameFile = m_picturesByFile[file];
    // Pixels are compared only with pictures from the same file.
    for (const int i : std::as_const(sameFile)) {
        if (m_pictures.at(i) == picture)
            return i;
    }
    m_pictures.append(picture);
    sameFile.append(int(m_pictures.size() - 1));
    return int(m_pictures.size() - 1);
}

int ReportPages::nameIndex(const QString& name)
{
    const auto it = m_nameLookup.constFind(name);
    if (it != m_nameLookup.cend())
        return it.value();
    m_names.append(name);
    m_nameLookup.insert(name, int(m_names.size() - 1));
    return int(m_names.size() - 1);
}

void ReportPages::append(const ReportPage& page)
{
    // A report of one page (a receipt) is kept as it is: packing pays only from the second page on.
    if (m_pages.isEmpty() && !m_single) {
        m_single = page;
        return;
    }
    if (m_single) {
        const ReportPage first = *std::exchange(m_single, std::nullopt);
        pack(first);
    }
    pack(page);
}

void ReportPages::pack(const ReportPage& page)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << page.size.width() << page.size.height() << qint32(page.bands.size());
        for (const PlacedBand& band : page.bands)
            out << qint32(band.kind) << qint32(nameIndex(band.name)) << band.rect;
        out << qint32(page.objects.size());
        for (const PlacedObject& placed : page.objects) {
            // The style's index replaces the style itself; the rectangle and text are written for
            // every object.
            out << qint32(styleIndex(placed.object)) << placed.rect << placed.text;
            if (placed.lines.isEmpty()) {
                out << quint8(Lines::None);
            } else if (placed.lines.size() == 1 && placed.lines.first() == placed.text) {
                out << quint8(Lines::AsText);
            } else {
                out << quint8(Lines::Own) << placed.lines;
            }
            const bool barcode = placed.object.type == ReportObject::Type::Barcode;
            // The flag tells page() whether barcode data follow.
            out << barcode;
            if (barcode)
                writeBarcode(out, placed.barcode);
            out << qint32(pictureIndex(placed.text, placed.picture));
        }
    }
    if (!m_compressor)
        m_compressor = std::make_shared<PageCompressor>();
    m_pages.append(m_compressor->compress(bytes));
}

ReportPage ReportPages::page(int index) const
{
    // While one page is held unpacked, it is returned for any index.
    if (m_single)
        return *m_single;
    ReportPage page;
    const QByteArray bytes = qUncompress(m_pages.at(index));
    QDataStream in(bytes);
    double width = 0;
    double height = 0;
    qint32 count = 0;
    in >> width >> height >> count;
    page.size = QSizeF(width, height);
    page.bands.resize(count);
    for (PlacedBand& band : page.bands) {
        qint32 kind = 0;
        qint32 name = 0;
        in >> kind >> name;
        band.kind = ReportBand::Kind(kind);
        // Names, styles and pictures are looked up in the tables pack() filled.
        band.name = m_names.at(name);
        in >> band.rect;
    }
    in >> count;
    page.objects.resize(count);
    for (PlacedObject& placed : page.objects) {
        qint32 style = 0;
        quint8 lines = 0;
        in >> style;
        placed.object = m_styles.at(style);
        in >> placed.rect >> placed.text >> lines;
        if (Lines(lines) == Lines::AsText)
            placed.lines = QStringList{placed.text};
        else if (Lines(lines) == Lines::Own)
            in >> placed.lines;
        bool barcode = false;
        in >> barcode;
        if (barcode)
            placed.barcode = readBarcode(in);
        qint32 picture = -1;
        in >> picture;
        if (picture >= 0)
            placed.picture = m_pictures.at(picture);
    }
    return page;
}

ReportDocument ReportPages::document() const
{
    ReportDocument document;
    for (int i = 0; i < count(); ++i)
        document.pages.append(page(i));
    return document;
}

qint64 ReportPages::packedBytes() const
{
    // Only packed pages count; a single page held unpacked gives 0.
    qint64 total = 0;
    for (const QByteArray& bytes : m_pages)
        total += bytes.size();
    return total;
}

bool layoutReport(const ReportTemplate& report, const ReportData& data, const QDateTime& now, ReportPages* pages,
                  QString* error, const ReportKeepGoing& keepGoing, ReportLayoutWork* work)
{
    // Pages go into a local store and reach *pages only on success, so a failed or stopped layout
    // leaves *pages as it was.
    ReportPages laidOut;
    // Within a page the page last handed on is asked again.
    const std::function<bool()> within =
        keepGoing ? std::function<bool()>([&] { return keepGoing(laidOut.count()); }) : std::function<bool()>();
    const bool done = layoutReportPages(
        report, data, now,
        [&](ReportPage& page) {
            laidOut.append(page);
            // After each page keepGoing is given the count handed so far, 1 after the first.
            return !keepGoing || keepGoing(laidOut.count());
        },
        error, within, work);
    if (done)
        *pages = laidOut;
    return done;
}

bool layoutReportWithPictures(const ReportTemplate& report, const ReportData& data, const QDateTime& now,
                              ReportPages* pages, QString* error, const ReportKeepGoing& keepGoing,
                              const ReportPicturesPrepare& prepare)
{
    QList<ReportPictureWanted> wanted;
    {
        // The first layout runs while missed exists, and missed ends with this block, before the
        // pictures are readied.
        ReportPicturesMissed missed;
        const bool laidOut = layoutReport(report, data, now, pages, error, keepGoing);
        wanted = missed.wanted();
        // Nothing missing, or a stop (false with an empty error text), keeps the first result;
        // error must not be null here.
        if (wanted.isEmpty() || (!laidOut && error->isEmpty()))
            return laidOut;
    }
    QString problem;
    if (!readyReportPictures(wanted, &problem, prepare)) {
        *error = problem;
        return false;
    }
    // The first pass's error text is dropped before the second layout, which runs with the
    // pictures readied.
    error->clear();
    return layoutReport(report, data, now, pages, error, keepGoing);
}

bool checkReportLayout(const ReportTemplate& report, const ReportData& sample, QString* error)
{
    QString problem;
    // The sample is laid out at the current time and every page dropped: only success and the
    // error text matter, and error may be null.
    if (layoutReportPages(
            report, sample, QDateTime::currentDateTime(), [](ReportPage&) { return true; }, &problem))
        return true;
    if (error)
        *error = problem;
    return false;
}

} // namespace karven
