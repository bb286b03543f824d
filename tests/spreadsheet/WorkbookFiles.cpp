/*
 * Builds and reads zip files for the workbook reader's tests. writeZip stores whole parts as
 * given, and handmadeXlsxParts assembles the few parts a minimal .xlsx needs. writeInflatingPart
 * streams one large part as repeated, already deflated pieces, so a file of kilobytes inflates to
 * hundreds of megabytes and never exists whole in memory. The readers unpack one part by name or
 * every part in zip order. workbookParts masks write times in docProps/core.xml, so
 * expectSameParts can compare two writes part by part.
 */
#include "WorkbookFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>

namespace karven::test {

namespace {

// Each part is opened, written and closed in turn. After the first failed call, ok stays false and
// the && skips every later libzip call, so the loop runs out without writing more.
bool addParts(zipFile zip, const QList<QPair<QString, QByteArray>>& parts)
{
    bool ok = true;
    for (const auto& part : parts) {
        const QByteArray name = part.first.toUtf8();
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, part.second.constData(), unsigned(part.second.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return ok;
}

} // namespace

bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts)
{
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    const bool ok = addParts(zip, parts);
    // zipClose runs even when a part failed, so the handle is always released; the result is true
    // only if both succeeded.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

namespace {

// Sheet i gets sheetId and relationship rId i+1 and the part xl/worksheets/sheet(i+1).xml; two
// sheets give rId1/sheet1.xml and rId2/sheet2.xml. The workbook and its relationships are appended
// last because they need the lists built in the loop.
QList<QPair<QString, QByteArray>> handmadeXlsxParts(const QList<QPair<QString, QByteArray>>& sheets,
                                                    const QStringList& sharedStrings)
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QByteArray sheetList;
    QByteArray relationships;
    QList<QPair<QString, QByteArray>> parts;
    parts.append({QStringLiteral("_rels/.rels"),
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"" +
                      rel +
                      "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                      "</Relationships>"});
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        sheetList +=
            "<sheet name=\"" + sheets.at(i).first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relationships += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" +
                         n + ".xml\"/>";
        parts.append(
            {QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
             "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheets.at(i).second + "</sheetData></worksheet>"});
    }
    // The shared strings part and its rIdS relationship exist only when strings are given, so a
    // workbook without them has neither.
    if (!sharedStrings.isEmpty()) {
        relationships += "<Relationship Id=\"rIdS\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        QByteArray items;
        for (const QString& s : sharedStrings)
            items += "<si><t xml:space=\"preserve\">" + s.toHtmlEscaped().toUtf8() + "</t></si>";
        parts.append({QStringLiteral("xl/sharedStrings.xml"), "<sst xmlns=\"" + main + "\">" + items + "</sst>"});
    }
    parts.append({QStringLiteral("xl/workbook.xml"), "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                                         "\"><sheets>" + sheetList + "</sheets></workbook>"});
    parts.append({QStringLiteral("xl/_rels/workbook.xml.rels"),
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                      relationships + "</Relationships>"});
    return parts;
}

// Raw deflate of data ended by a full flush: the output refers to nothing before it, so it may be repeated.
QByteArray deflateFlushed(z_stream& z, const QByteArray& data, int flush)
{
    QByteArray out;
    char buffer[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    // deflate is called until it leaves room in the 64 KB buffer, which means all input is
    // consumed and the flush is complete. Its return code is not checked.
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        deflate(&z, flush);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
    } while (z.avail_out == 0);
    return out;
}

// The big part's head, letters and tail as a deflate stream written in pieces, and its CRC.
bool writeInflatingPart(zipFile zip, const InflatingPart& big)
{
    // This is the number of units in about 1 MiB; the max keeps an empty unit from dividing by
    // zero. Unit "a" gives 1048576 units, unit "<x/>" gives 262144.
    const qint64 chunkUnits = 1024 * 1024 / std::max<qint64>(1, big.unit.size());
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // Every piece ends with a full flush, so the same deflated chunk can be written many times in
    // a row. Only the tail finishes the stream. With count 10 and unit "a", letters holds 10 units
    // but no whole chunk is written, and rest carries the 10 units.
    const QByteArray letters = big.unit.repeated(qsizetype(std::min(big.count, chunkUnits)));
    const QByteArray rest = big.unit.repeated(qsizetype(big.count % chunkUnits));
    const QByteArray head = deflateFlushed(z, big.head, Z_FULL_FLUSH);
    const QByteArray chunk = deflateFlushed(z, letters, Z_FULL_FLUSH);
    const QByteArray restDeflated = deflateFlushed(z, rest, Z_FULL_FLUSH);
    const QByteArray tail = deflateFlushed(z, big.tail, Z_FINISH);
    deflateEnd(&z);

    const auto crcOf = [](const QByteArray& data) {
        return crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    };
    uLong crc = crcOf(big.head);
    const uLong chunkCrc = crcOf(letters);
    const QByteArray name = big.name.toUtf8();
    zip_fileinfo info{};
    // The final argument 1 opens the entry raw: the bytes written are already deflated and go in
    // as they are, so the CRC and size must be supplied at close.
    bool ok = zipOpenNewFileInZip2(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_BEST_COMPRESSION, 1) == ZIP_OK;
    const auto write = [&](const QByteArray& data) {
        ok = ok && zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) == ZIP_OK;
    };
    write(head);
    for (qint64 i = 0; i < big.count / chunkUnits; ++i) {
        write(chunk);
        // The CRC of the whole content is built from each piece's CRC and length without holding
        // the content, e.g. 300 chunks of 1 MiB for a count of 300 MiB.
        crc = crc32_combine(crc, chunkCrc, letters.size());
    }
    write(restDeflated);
    crc = crc32_combine(crc, crcOf(rest), rest.size());
    write(tail);
    crc = crc32_combine(crc, crcOf(big.tail), big.tail.size());
    const quint64 size = quint64(big.head.size() + big.count * big.unit.size() + big.tail.size());
    // declaredSize, when set, replaces the real uncompressed size in the zip's records. Tests use
    // it to make a part claim more or less than it holds.
    return zipCloseFileInZipRaw(zip, uLong(big.declaredSize.value_or(size)), crc) == ZIP_OK && ok;
}

} // namespace

bool writeHandmadeXlsx(const QString& path, const QList<QPair<QString, QByteArray>>& sheets,
                       const QStringList& sharedStrings)
{
    return writeZip(path, handmadeXlsxParts(sheets, sharedStrings));
}

// The one-sheet workbook drops any part with big's name, writes big first and then the rest. If
// big fails, the other parts are not written.
bool writeInflatingXlsx(const QString& path, const QByteArray& cells, const QStringList& sharedStrings,
                        const InflatingPart& big)
{
    QList<QPair<QString, QByteArray>> parts = handmadeXlsxParts({{QStringLiteral("Sayfa1"), cells}}, sharedStrings);
    parts.removeIf([&](const QPair<QString, QByteArray>& part) { return part.first == big.name; });
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    const bool ok = writeInflatingPart(zip, big) && addParts(zip, parts);
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

namespace {

// Reads the selected entry in 4 KB pieces until a read returns zero or an error. On an error the
// bytes read so far are returned; if the entry cannot be opened, nothing is returned.
QByteArray currentPart(unzFile zip)
{
    QByteArray data;
    if (unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    return data;
}

} // namespace

QByteArray readZipPart(const QString& path, const QString& name)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return {};
    QByteArray data;
    // Mode 2 makes minizip match the name without regard to letter case. A missing part and an
    // empty part both give an empty array.
    if (unzLocateFile(zip, name.toUtf8().constData(), 2) == UNZ_OK)
        data = currentPart(zip);
    unzClose(zip);
    return data;
}

QList<QPair<QString, QByteArray>> readZipParts(const QString& path)
{
    QList<QPair<QString, QByteArray>> parts;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return parts;
    // Walks the central directory in order. A name longer than the buffer is cut, and a failed
    // info call ends the walk with the parts gathered so far.
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        parts.append({QString::fromUtf8(name), currentPart(zip)});
    }
    unzClose(zip);
    return parts;
}

QList<QPair<QString, QByteArray>> workbookParts(const QString& path)
{
    QList<QPair<QString, QByteArray>> parts = readZipParts(path);
    // A stamp of the form YYYY-MM-DDThh:mm:ssZ becomes "(time)"; the pattern is compiled once.
    static const QRegularExpression time(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"));
    for (auto& [name, bytes] : parts) {
        if (name == QLatin1String("docProps/core.xml"))
            bytes = QString::fromUtf8(bytes).replace(time, QStringLiteral("(time)")).toUtf8();
    }
    return parts;
}

void expectSameParts(const QList<QPair<QString, QByteArray>>& actual, const QList<QPair<QString, QByteArray>>& expected)
{
    const auto names = [](const QList<QPair<QString, QByteArray>>& parts) {
        QStringList list;
        for (const auto& part : parts)
            list << part.first;
        return list.join(u' ').toStdString();
    };
    // The names are compared first with ASSERT, which returns on a mismatch. The loop then indexes
    // both lists by the same position only when they match one for one.
    ASSERT_EQ(names(actual), names(expected));
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual.at(i).second.toStdString(), expected.at(i).second.toStdString())
            << actual.at(i).first.toStdString();
}

} // namespace karven::test
