// karven-workbookprobe write FOLDER [START]: writes the worst workbooks within every bound of the .xlsx reader into
// FOLDER (those whose names start with START, when given).
// karven-workbookprobe read FILE: reads its sheet "Sayfa1" as the import does, asking to go on as the import's
// progress is asked, and prints one line: the outcome, seconds, how often it was asked, the longest stretch
// between two asks and the process's peak resident memory (VmHWM). A process of its own, so that the peak is the
// read's; it runs by hand under /usr/bin/time -v (see README, "Performance").
#include "platform/NumericLocale.h"
#include "spreadsheet/WorkbookReader.h"

#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>

#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace karven::xlsxMarkupLimits;
using namespace karven::xlsxPartLimits;
constexpr int Rows = karven::sheetLimits::MaxRows;
constexpr int Columns = karven::sheetLimits::MaxCells / Rows; // 10 a row: 2 000 000 cells

const QByteArray Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray Rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A part written as it is made: write(more) is called until it returns false.
using Pieces = std::function<bool(QByteArray& more)>;

// How every part of a workbook is written: UTF-8 as spreadsheet programs write it; UTF-16, little-endian with its
// byte order mark or big-endian without (the reader makes it UTF-8 before the scan and the parser see it, so a
// part holds half the markup); EBCDIC behind an ASCII declaration, which the XML reader would decode and the
// reader refuses.
enum class Encoding { Utf8, Utf16LE, Utf16BE, Ebcdic };

// The bytes of an ASCII part's markup as bytes of the encoding.
class Encoder
{
public:
    explicit Encoder(Encoding encoding) : m_encoding(encoding) {}
    // What comes before the first byte.
    QByteArray start() const
    {
        switch (m_encoding) {
        case Encoding::Utf8:
            return {};
        case Encoding::Utf16LE:
            return encode("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n").prepend("\xFF\xFE");
        case Encoding::Utf16BE:
            return encode("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n");
        case Encoding::Ebcdic:
            return "<?xml version=\"1.0\" encoding=\"IBM037\"?>";
        }
        return {};
    }
    QByteArray encode(const QByteArray& ascii) const
    {
        if (m_encoding == Encoding::Utf8)
            return ascii;
        if (m_encoding == Encoding::Ebcdic)
            return m_ebcdic.encode(QString::fromLatin1(ascii));
        QByteArray out(ascii.size() * 2, '\0');
        const int low = m_encoding == Encoding::Utf16LE ? 0 : 1;
        for (qsizetype i = 0; i < ascii.size(); ++i)
            out[2 * i + low] = ascii[i];
        return out;
    }
    // Bytes of the encoding for one of ASCII.
    int width() const { return m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE ? 2 : 1; }

private:
    Encoding m_encoding;
    mutable QStringEncoder m_ebcdic{"IBM037"};
};

class Zip
{
public:
    Zip(const QString& path, const Encoder& encoder)
        : m_zip(zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE)), m_encoder(encoder)
    {
    }
    // The ASCII bytes a part of the encoding may hold within most.
    qint64 room(qint64 most) const { return (most - m_encoder.start().size()) / m_encoder.width(); }
    bool add(const QString& name, const Pieces& pieces, qint64 most = MaxPartSize)
    {
        zip_fileinfo info{};
        bool ok = m_zip && zipOpenNewFileInZip64(m_zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
                                                 nullptr, Z_DEFLATED, 1, 1) == ZIP_OK;
        QByteArray more;
        qint64 size = 0;
        bool going = true;
        bool first = true;
        while (ok && going) {
            more.clear();
            going = pieces(more);
            more = (first ? m_encoder.start() : QByteArray()) + m_encoder.encode(more);
            first = false;
            size += more.size();
            ok = zipWriteInFileInZip(m_zip, more.constData(), unsigned(more.size())) == ZIP_OK;
        }
        if (size > most)
            std::fprintf(stderr, "%s: %lld bytes, over the bound\n", qPrintable(name), size);
        return zipCloseFileInZip(m_zip) == ZIP_OK && ok && size <= most;
    }
    bool add(const QString& name, const QByteArray& whole)
    {
        return add(name, [&](QByteArray& more) {
            more = whole;
            return false;
        });
    }
    bool close() { return m_zip && zipClose(m_zip, nullptr) == ZIP_OK; }

private:
    zipFile m_zip;
    const Encoder& m_encoder;
};

// What the parser is given in all the parts of one workbook, against the reader's bounds for the whole read (a
// little kept back for the lists' own elements).
struct Markup
{
    qint64 elements = 0;
    qint64 attributes = 0;
    qint64 pairs = 0;
    bool fits(const Markup& more) const
    {
        return elements + more.elements <= MaxElementsInAll - 1000 &&
               attributes + more.attributes <= MaxAttributesInAll - 1000 &&
               pairs + more.pairs <= MaxAttributePairsInAll - 1000;
    }
};

// Head, then pieces while they fit under the part's bound (most) with the tail and under the markup bounds, then
// the tail.
Pieces filled(const QByteArray& head, const std::function<QByteArray(qint64 i)>& piece, const QByteArray& tail,
              Markup* markup, Markup each, qint64 most = MaxPartSize)
{
    auto state = std::make_shared<std::pair<qint64, qint64>>(-1, 0); // piece number, bytes so far
    return [=](QByteArray& more) {
        auto& [i, size] = *state;
        if (i < 0) {
            more = head;
            size = head.size();
            i = 0;
            return true;
        }
        while (more.size() < 1024 * 1024) {
            const QByteArray next = piece(i);
            if (next.isEmpty() || size + next.size() + tail.size() > most || !markup->fits(each)) {
                more += tail;
                return false;
            }
            more += next;
            size += next.size();
            markup->elements += each.elements;
            markup->attributes += each.attributes;
            markup->pairs += each.pairs;
            ++i;
        }
        return true;
    };
}

// The markup that costs the parser most for its bytes, each shape at its bound, as elements to put anywhere.
QByteArray attributesTag()
{
    QByteArray tag = "<x";
    for (int a = 0; a < MaxTagAttributes; ++a)
        tag += " a" + QByteArray::number(a, 36) + "=\"\"";
    return tag + "/>";
}

QByteArray deepTags()
{
    return QByteArray("<x>").repeated(MaxDepth - 3) + QByteArray("</x>").repeated(MaxDepth - 3);
}

// 64 namespaces declared around, the one used first of them: each name looks through all of them.
QByteArray namespacesHead()
{
    QByteArray head = "<y xmlns:p=\"urn:p\"";
    for (int n = 1; n < MaxNamespacesInScope - 2; ++n)
        head += " xmlns:q" + QByteArray::number(n) + "=\"urn:q" + QByteArray::number(n) + "\"";
    return head + ">";
}

QByteArray namespacedTag()
{
    return "<p:a p:b=\"\" p:c=\"\" p:d=\"\" p:e=\"\"/>";
}

QByteArray longTag()
{
    return "<x a=\"" + QByteArray(MaxTagBytes - 12, 'a') + "\"/>";
}

struct Shape
{
    const char* name;
    QByteArray open;
    std::function<QByteArray(qint64)> piece;
    QByteArray close;
    Markup each;
};

QList<Shape> shapes()
{
    const QByteArray attributes = attributesTag();
    const QByteArray deep = deepTags();
    const QByteArray namespaced = namespacedTag();
    const QByteArray tag = longTag();
    return {
        {"attributes",
         {},
         [=](qint64) { return attributes; },
         {},
         {1, MaxTagAttributes, MaxTagAttributes * (MaxTagAttributes - 1) / 2}},
        {"deep", {}, [=](qint64) { return deep; }, {}, {MaxDepth - 3, 0, 0}},
        {"namespaces", namespacesHead(), [=](qint64) { return namespaced; }, "</y>", {1, 4, 6}},
        {"long-tags", {}, [=](qint64) { return tag; }, {}, {1, 1, 0}},
    };
}

QByteArray column(int c)
{
    QByteArray letters;
    for (++c; c > 0; c = (c - 1) / 26)
        letters.prepend(char('A' + (c - 1) % 26));
    return letters;
}

// The sheet at the limits: 200 000 rows of 10 cells, each its own shared text, the rows given last first (the
// build puts them in order), each cell padded so that the part comes to its bound.
Pieces sheetAtTheLimits(Markup* markup)
{
    const qint64 cellBytes = (MaxPartSize - 4096) / (qint64(Rows) * Columns) - 16;
    return filled("<worksheet xmlns=\"" + Main + "\"><sheetData>",
                  [=](qint64 i) -> QByteArray {
                      if (i >= Rows)
                          return {};
                      const QByteArray r = QByteArray::number(Rows - i);
                      QByteArray row = "<row r=\"" + r + "\">";
                      for (int c = 0; c < Columns; ++c) {
                          QByteArray cell = "<c r=\"" + column(c) + r + "\" t=\"s\"><v>" +
                                            QByteArray::number((Rows - 1 - i) * Columns + c) + "</v></c>";
                          cell.insert(2, " p=\"" + QByteArray(std::max<qint64>(0, cellBytes - cell.size() - 5), 'p') +
                                             "\"");
                          row += cell;
                      }
                      return row + "</row>";
                  },
                  "</sheetData></worksheet>", markup, {1 + 2 * Columns, 1 + 3 * Columns, 3 * Columns});
}

Pieces stringsAtTheLimits(Markup* markup)
{
    const qint64 textBytes = (MaxPartSize - 4096) / karven::sheetLimits::MaxCells - 16;
    return filled("<sst xmlns=\"" + Main + "\">",
                  [=](qint64 i) -> QByteArray {
                      if (i >= karven::sheetLimits::MaxCells)
                          return {};
                      QByteArray text = QByteArray::number(i);
                      text += QByteArray(textBytes - text.size(), 'x');
                      return "<si><t>" + text + "</t></si>";
                  },
                  "</sst>", markup, {2, 0, 0});
}

// A part padded with shape to its bound (most) after what it must hold.
Pieces padded(const QByteArray& head, const QByteArray& entries, const Shape* shape, const QByteArray& tail,
              Markup* markup, qint64 most = MaxPartSize)
{
    if (!shape)
        return [=](QByteArray& more) {
            more = head + entries + tail;
            return false;
        };
    return filled(head + entries + shape->open, shape->piece, shape->close + tail, markup, shape->each, most);
}

bool writeWorkbook(const QString& path, const Shape* listShape, const Shape* sheetShape, bool cells,
                   const Encoder& encoder = Encoder(Encoding::Utf8))
{
    Zip zip(path, encoder);
    // The sheet's cells and shared texts are read last: what they need is kept for them.
    Markup markup;
    Markup cellsMarkup;
    if (cells)
        markup = {qint64(Rows) * (1 + 2 * Columns) + 2 * karven::sheetLimits::MaxCells,
                  qint64(Rows) * (1 + 3 * Columns), qint64(Rows) * 3 * Columns};
    const QByteArray relationships = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                     "relationships\">";
    // The lists are read first, each to its own smaller bound.
    bool ok =
        zip.add(QStringLiteral("_rels/.rels"),
                padded(relationships,
                       "<Relationship Id=\"rId1\" Type=\"" + Rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>",
                       listShape, "</Relationships>", &markup, zip.room(MaxListPartSize)),
                MaxListPartSize);
    ok = ok && zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"),
                       padded(relationships,
                              "<Relationship Id=\"rId1\" Type=\"" + Rel +
                                  "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                                  Rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>",
                              listShape, "</Relationships>", &markup, zip.room(MaxListPartSize)),
                       MaxListPartSize);
    ok = ok && zip.add(QStringLiteral("xl/workbook.xml"),
                       padded("<workbook xmlns=\"" + Main + "\" xmlns:r=\"" + Rel + "\">",
                              "<sheets><sheet name=\"Sayfa1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>", listShape,
                              "</workbook>", &markup, zip.room(MaxListPartSize)),
                       MaxListPartSize);
    if (cells) {
        ok = ok && zip.add(QStringLiteral("xl/sharedStrings.xml"), stringsAtTheLimits(&cellsMarkup));
        ok = ok && zip.add(QStringLiteral("xl/worksheets/sheet1.xml"), sheetAtTheLimits(&cellsMarkup));
    } else {
        ok = ok && zip.add(QStringLiteral("xl/sharedStrings.xml"),
                           padded("<sst xmlns=\"" + Main + "\">", "<si><t>yer</t></si>", sheetShape, "</sst>", &markup,
                                  zip.room(MaxPartSize)));
        ok = ok && zip.add(QStringLiteral("xl/worksheets/sheet1.xml"),
                           padded("<worksheet xmlns=\"" + Main + "\">",
                                  "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>",
                                  sheetShape, "</worksheet>", &markup, zip.room(MaxPartSize)));
    }
    return zip.close() && ok;
}

int write(const QString& folder, const QString& start)
{
    QDir().mkpath(folder);
    const QList<Shape> all = shapes();
    // The cells take minutes to write: a run may ask for some workbooks only.
    const auto file = [&](const QString& name) {
        return name.startsWith(start) ? QDir(folder).filePath(name + QStringLiteral(".xlsx")) : QString();
    };
    bool ok = true;
    if (const QString f = file(QStringLiteral("cells")); !f.isEmpty())
        ok = writeWorkbook(f, nullptr, nullptr, true);
    for (const Shape& shape : all) {
        const QString name = QString::fromLatin1(shape.name);
        if (const QString f = file(name); ok && !f.isEmpty())
            ok = writeWorkbook(f, &shape, &shape, false);
        if (const QString f = file(QStringLiteral("cells-and-") + name); ok && !f.isEmpty())
            ok = writeWorkbook(f, &shape, nullptr, true);
        // Every part filled again in the other encodings.
        for (const auto& [prefix, encoding] :
             {std::pair{"utf16le-", Encoding::Utf16LE}, std::pair{"utf16be-", Encoding::Utf16BE},
              std::pair{"ebcdic-", Encoding::Ebcdic}}) {
            if (const QString f = file(QLatin1String(prefix) + name); ok && !f.isEmpty())
                ok = writeWorkbook(f, &shape, &shape, false, Encoder(encoding));
        }
    }
    std::printf("%s\n", ok ? "written" : "failed");
    return ok ? 0 : 1;
}

int read(const QString& file)
{
    QElapsedTimer clock;
    QElapsedTimer sinceAsked;
    qint64 longest = 0;
    qint64 longestEnd = 0;
    qint64 asks = 0;
    clock.start();
    sinceAsked.start();
    const auto asked = [&] {
        const qint64 gap = sinceAsked.restart();
        if (gap > longest) {
            longest = gap;
            longestEnd = clock.elapsed();
        }
    };
    const karven::WorkbookRead read = karven::readWorkbookSheet(file, QStringLiteral("Sayfa1"), [&] {
        asked();
        ++asks;
        return true;
    });
    const double seconds = clock.elapsed() / 1000.0;
    asked();
    qint64 cells = 0;
    for (const karven::SparseRow& row : read.sheet.rows)
        cells += row.size();
    std::printf(
        "%s: %s, %lld cells, %.2f s, asked %lld times, at most %lld ms apart (up to %.2f s), peak %.0f MiB%s%s\n",
        qPrintable(QDir(file).dirName()), read.status == karven::WorkbookRead::Status::Read ? "read" : "refused", cells,
        seconds, asks, longest, longestEnd / 1000.0, karven::bench::peakMemoryMiB(), read.error.isEmpty() ? "" : "\n  ",
        qPrintable(read.error.left(300)));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    karven::resetNumericLocale();
    if ((argc == 3 || argc == 4) && qstrcmp(argv[1], "write") == 0)
        return write(QString::fromLocal8Bit(argv[2]), argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    if (argc == 3 && qstrcmp(argv[1], "read") == 0)
        return read(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "karven-workbookprobe write FOLDER [START] | read FILE\n");
    return 1;
}
