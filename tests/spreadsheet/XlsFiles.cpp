/*
 * Builds .xls test files byte by byte, from little-endian numbers up to a whole compound file. The
 * number helpers feed record(), and every cell and text builder returns finished records. stream()
 * lays out a workbook stream: the globals with a BOUNDSHEET per sheet, holding the byte offset of
 * that sheet's own BOF, then the sheets. compoundFile() wraps streams in an OLE2 container with
 * its allocation tables and directory. Callers go records, then a stream (workbookStream,
 * olderWorkbookStream, streamOf), then a file (fileOf, workbookFile, compoundFile), then
 * writeFile.
 */
#include "XlsFiles.h"

#include <QFile>
#include <QStringEncoder>

#include <bit>
#include <cstdint>

namespace karven::test::xls {

// Writes the low byte first and keeps only the low 16 bits, so u16(0x1234) gives 34 12 and u16(-1)
// gives FF FF.
QByteArray u16(int value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(value & 0xFF);
    bytes[1] = char((value >> 8) & 0xFF);
    return bytes;
}

QByteArray u32(quint32 value)
{
    // The low half goes first, so 0x00010002 becomes 02 00 01 00.
    return u16(int(value & 0xFFFF)) + u16(int(value >> 16));
}

QByteArray f64(double value)
{
    // These are the IEEE bits, written low word first: 12.5 is 0x4029000000000000, stored as 00 00
    // 00 00 00 00 29 40.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return u32(quint32(bits & 0xFFFFFFFF)) + u32(quint32(bits >> 32));
}

QByteArray record(quint16 type, const QByteArray& body)
{
    // The length counts the body only, not the 4-byte type and length in front of it.
    return u16(type) + u16(int(body.size())) + body;
}

QByteArray shortText(const QByteArray& latin1)
{
    // A one-byte length, then a flags byte of 0 for one-byte letters.
    return QByteArray(1, char(latin1.size())) + '\0' + latin1;
}

QByteArray longText(const QByteArray& latin1)
{
    return u16(int(latin1.size())) + '\0' + latin1;
}

QByteArray label(int row, int column, const char* text)
{
    // Uses style 0, and the text is reduced to Latin-1.
    return record(0x0204, u16(row) + u16(column) + u16(0) + longText(QString::fromUtf8(text).toLatin1()));
}

QByteArray number(int row, int column, double value, int xf)
{
    return record(0x0203, u16(row) + u16(column) + u16(xf) + f64(value));
}

QByteArray labelSst(int row, int column, quint32 index)
{
    return record(0x00FD, u16(row) + u16(column) + u16(0) + u32(index));
}

QByteArray formula(int row, int column, double value)
{
    return formula(row, column, f64(value));
}

QByteArray formula(int row, int column, const QByteArray& result)
{
    // After the 8-byte result come option flags, a 4-byte field and a token length, all zero, so
    // the formula has no tokens.
    return record(0x0006, u16(row) + u16(column) + u16(0) + result + u16(0) + u32(0) + u16(0));
}

namespace {

constexpr int Excel97 = 0x0600;
constexpr int Excel95 = 0x0500;

QByteArray bof(int version, int kind)
{
    // Excel 97-2003 BOFs carry 8 more bytes than Excel 5.0/95 ones, which makes a 16-byte body
    // against 8.
    return record(0x0809, u16(version) + u16(kind) + u16(0x0DBB) + u16(0x07CC) +
                              (version == Excel97 ? u32(0) + u32(0x06) : QByteArray()));
}

QByteArray boundSheet(int version, quint32 offset, const QByteArray& name, int kind = 0)
{
    // Excel 5.0/95 names have a one-byte length and no flags byte.
    const QByteArray shownName = version == Excel97 ? shortText(name) : char(name.size()) + name;
    return record(0x0085, u32(offset) + '\0' + char(kind) + shownName);
}

const QByteArray Eof = record(0x000A, {});

// Sheet names as the file holds them: bytes of the form's own.
QByteArray stream(int version, const QByteArray& globals, const QList<Sheet>& sheets)
{
    // The first pass sizes every BOUNDSHEET with offset 0, which works because the offset's value
    // never changes a record's size. For one Excel 97 sheet "Sayfa1" with no globals, that is 20 +
    // 0 + 18 + 4, so the sheet's BOF sits at byte 42.
    qsizetype size = bof(version, 0x0005).size() + globals.size() + Eof.size();
    for (const Sheet& sheet : sheets)
        size += boundSheet(version, 0, sheet.name).size();
    QByteArray head = bof(version, 0x0005) + globals;
    QByteArray bodies;
    for (const Sheet& sheet : sheets) {
        // A sheet's offset is the end of the globals plus all earlier sheet bodies.
        head += boundSheet(version, quint32(size + bodies.size()), sheet.name, sheet.kind);
        // Kind 2 (a chart sheet) takes a chart BOF, and any other kind a worksheet BOF.
        bodies += bof(version, sheet.kind == 2 ? 0x0020 : 0x0010) + sheet.records + Eof;
    }
    return head + Eof + bodies;
}

QByteArray stream(int version, const QByteArray& globals, const QList<QPair<QByteArray, QByteArray>>& sheets)
{
    QList<Sheet> all;
    // Pairs become Sheets of kind 0.
    for (const auto& [name, records] : sheets)
        all.append({name, records});
    return stream(version, globals, all);
}

// A text's bytes in the form's own: windows-1254 for Excel 5.0/95; for Excel 97-2003 letters of one byte where
// all fit in one, else of two, after their flags.
QByteArray textBytes(Form form, const QString& text)
{
    if (form == Form::Excel95) {
        QStringEncoder encoder("windows-1254");
        return encoder(text);
    }
    // One letter at or above U+0100 makes the whole text two-byte. A letter outside the BMP
    // arrives as two surrogate units, both above 0x100.
    bool narrow = true;
    for (const QChar letter : text)
        narrow = narrow && letter.unicode() < 0x100;
    if (narrow)
        return '\0' + text.toLatin1();
    QByteArray bytes(1, '\x01');
    for (const QChar letter : text)
        bytes += u16(letter.unicode());
    return bytes;
}

// A text record's letters from the given on, cut into the record and its CONTINUE records where they outgrow the
// form's record (an Excel 97-2003 continuation starting with the flags again).
QByteArray continued(Form form, quint16 type, const QByteArray& head, const QString& text, const QByteArray& tail)
{
    // These limits are the largest record bodies the two forms allow.
    const qsizetype limit = form == Form::Excel95 ? 2080 : 8224;
    const QByteArray letters = textBytes(form, text);
    const bool flags = form == Form::Excel97;
    // Two-byte letters are never split across records, so room is counted in whole letters.
    const qsizetype width = flags && letters.at(0) == '\x01' ? 2 : 1;
    QByteArray rest = flags ? letters.mid(1) : letters;
    QByteArray body = head + (flags ? letters.left(1) : QByteArray());
    QByteArray out;
    quint16 recordType = type;
    while (true) {
        // For an Excel 97 LABEL of two-byte letters the body starts at 6 + 2 + 1 = 9 bytes, so
        // room is 8214 and the first record takes 4107 letters.
        const qsizetype room = (limit - body.size()) / width * width;
        // The tail (the RSTRING's runs) is only ever written whole, in the last record.
        if (rest.size() + tail.size() <= limit - body.size()) {
            out += record(recordType, body + rest + tail);
            return out;
        }
        out += record(recordType, body + rest.left(room));
        rest = rest.mid(room);
        recordType = 0x003C;
        // An Excel 97 continuation starts again with the flags byte; an Excel 5.0/95 one starts
        // straight with the bytes.
        body = flags ? letters.left(1) : QByteArray();
    }
}

QByteArray place(int row, int column, int xf)
{
    // Every cell record starts with these three fields.
    return u16(row) + u16(column) + u16(xf);
}

} // namespace

QByteArray workbookStream(const QByteArray& globals, const QList<QPair<QByteArray, QByteArray>>& sheets)
{
    // No CODEPAGE record is added here, unlike streamOf.
    return stream(Excel97, globals, sheets);
}

QByteArray workbookStream(const QByteArray& globals, const QByteArray& sheet)
{
    return workbookStream(globals, {{"Sayfa1", sheet}});
}

QByteArray olderWorkbookStream(const QByteArray& globals, const QByteArray& sheet)
{
    return stream(Excel95, globals, QList<QPair<QByteArray, QByteArray>>{{"Sayfa1", sheet}});
}

QByteArray label(Form form, int row, int column, const char* text, int xf)
{
    const QString letters = QString::fromUtf8(text);
    // The length counts UTF-16 letters, not bytes.
    return continued(form, 0x0204, place(row, column, xf) + u16(int(letters.size())), letters, {});
}

QByteArray richText(Form form, int row, int column, const char* text)
{
    const QString letters = QString::fromUtf8(text);
    // For Excel 97-2003 this is a run count of 1, then one run: letter 1, font 5. Excel 5.0/95 has
    // a one-byte count and its own run bytes.
    const QByteArray runs = form == Form::Excel95 ? char(1) + QByteArray("\x01\0\x05\0", 4) : u16(1) + u16(1) + u16(5);
    return continued(form, 0x00D6, place(row, column, 0) + u16(int(letters.size())), letters, runs);
}

QByteArray format(Form form, int id, const char* code)
{
    const QString letters = QString::fromUtf8(code);
    const QByteArray length = form == Form::Excel95 ? QByteArray(1, char(letters.size())) : u16(int(letters.size()));
    // Only the Excel 97-2003 text gets a flags byte, from textBytes.
    return record(0x041E, u16(id) + length + textBytes(form, letters));
}

QByteArray style(Form form, int format)
{
    // Uses font 0 and the format given, with the remaining fields zeroed: 20-byte records for
    // Excel 97-2003 and 16 for Excel 5.0/95.
    return record(0x00E0, u16(0) + u16(format) + QByteArray(form == Form::Excel95 ? 12 : 16, '\0'));
}

QByteArray truthValue(int row, int column, bool value)
{
    // The last byte tells the kinds apart: 0 for a truth value, 1 for an error code.
    return record(0x0205, place(row, column, 0) + char(value ? 1 : 0) + '\0');
}

QByteArray errorValue(int row, int column, int code)
{
    return record(0x0205, place(row, column, 0) + char(code) + '\x01');
}

QByteArray rk(int row, int column, quint32 value, int xf)
{
    return record(0x027E, place(row, column, xf) + u32(value));
}

QByteArray mulRk(int row, int first, const QList<QPair<int, quint32>>& cells)
{
    QByteArray body = u16(row) + u16(first);
    for (const auto& [xf, value] : cells)
        body += u16(xf) + u32(value);
    // The last column is first + count - 1, so three cells from column 2 end at 4.
    return record(0x00BD, body + u16(first + int(cells.size()) - 1));
}

quint32 rkWhole(int value)
{
    // The low bits hold the flags; bit 1 marks an integer. So rkWhole(7) = 7 << 2 | 2 = 30.
    return quint32(value) << 2 | 2;
}

quint32 rkHundredths(int hundredths)
{
    // Bit 0 adds "divide by 100": rkHundredths(1250) = 5003, read as 12.5.
    return quint32(hundredths) << 2 | 3;
}

QByteArray blank(int row, int column)
{
    return record(0x0201, place(row, column, 0));
}

QByteArray mulBlank(int row, int first, int last)
{
    QByteArray body = u16(row) + u16(first);
    // One style word per column, from first to last inclusive.
    for (int column = first; column <= last; ++column)
        body += u16(0);
    return record(0x00BE, body + u16(last));
}

QByteArray streamOf(Form form, const QByteArray& globals, const QList<Sheet>& sheets)
{
    QList<Sheet> named;
    for (const Sheet& sheet : sheets) {
        // Excel 97-2003's names here are of one-byte letters (flags 0).
        const QString name = QString::fromUtf8(sheet.name);
        // Excel 5.0/95 names go to windows-1254; Excel 97-2003 names go to Latin-1 and carry no
        // flags byte.
        named.append({form == Form::Excel95 ? textBytes(form, name) : name.toLatin1(), sheet.records, sheet.kind});
    }
    return stream(form == Form::Excel95 ? Excel95 : Excel97,
                  record(0x0042, u16(form == Form::Excel95 ? 1254 : 1200)) + globals, named);
}

QByteArray fileOf(Form form, const QByteArray& stream)
{
    // The root's child is entry 1, the one stream.
    return compoundFile({{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 1},
                         {form == Form::Excel95 ? QStringLiteral("Book") : QStringLiteral("Workbook"), 2, stream}});
}

namespace {

// These are the OLE2 allocation table's markers: end of chain, a free sector, a sector of the
// table itself.
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 Unused = 0xFFFFFFFF;
constexpr quint32 AllocationSector = 0xFFFFFFFD;
constexpr qsizetype SmallStreamCutoff = 4096;

QByteArray padded(QByteArray bytes, qsizetype unit)
{
    // An empty input stays empty, so an empty chain takes no sectors.
    if (bytes.size() % unit != 0)
        bytes.append(unit - bytes.size() % unit, '\0');
    return bytes;
}

QByteArray directoryEntry(const DirectoryEntry& entry, quint32 start, quint32 size)
{
    // Each entry is 128 bytes. The name is UTF-16 and at most 31 letters, its length counts bytes
    // with the terminator ("Workbook" gives 18), and the colour is always 1.
    QByteArray name(64, '\0');
    const QString letters = entry.name.left(31);
    for (qsizetype i = 0; i < letters.size(); ++i)
        name.replace(2 * i, 2, u16(letters.at(i).unicode()));
    return name + u16(int(2 * (letters.size() + 1))) + char(entry.type) + char(1) + u32(entry.left) + u32(entry.right) +
           u32(entry.child) + QByteArray(16 + 4 + 16, '\0') + u32(start) + u32(size) + u32(0);
}

} // namespace

QByteArray compoundFile(const QList<DirectoryEntry>& entries, const CompoundLayout& layout)
{
    const qsizetype sectorSize = qsizetype(1) << layout.sectorShift;
    // The small streams in 64-byte pieces, chained through their own table.
    QByteArray small;
    QList<quint32> smallTable;
    QList<quint32> starts(entries.size(), EndOfChain);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray& data = entries.at(i).stream;
        // Only non-empty streams under the cutoff go into the small-stream area. Empty ones keep
        // start EndOfChain.
        if (entries.at(i).type != 2 || data.isEmpty() || data.size() >= SmallStreamCutoff)
            continue;
        // A 100-byte stream takes 2 pieces, chained as first + 1, then EndOfChain.
        const quint32 first = quint32(small.size() / 64);
        const quint32 pieces = quint32((data.size() + 63) / 64);
        for (quint32 k = 0; k < pieces; ++k)
            smallTable << (k + 1 < pieces ? first + k + 1 : EndOfChain);
        starts[i] = first;
        small += padded(data, 64);
    }
    QByteArray smallTableBytes;
    for (const quint32 next : smallTable)
        smallTableBytes += u32(next);

    // The chains of whole sectors: the directory, the small streams' table and area, then the large streams.
    QList<QByteArray> chains = {padded(QByteArray(entries.size() * 128, '\0'), sectorSize),
                                padded(smallTableBytes, sectorSize), padded(small, sectorSize)};
    QList<qsizetype> largeChain(entries.size(), -1);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).type == 2 && entries.at(i).stream.size() >= SmallStreamCutoff) {
            largeChain[i] = chains.size();
            chains << padded(entries.at(i).stream, sectorSize);
        }
    }
    qsizetype dataSectors = 0;
    for (const QByteArray& chain : chains)
        dataSectors += chain.size() / sectorSize;
    const qsizetype perSector = sectorSize / 4;
    qsizetype tableSectors = 1;
    // This finds the fewest table sectors whose entries cover themselves and the data. With
    // 512-byte sectors (128 entries each) and 200 data sectors, that is 2.
    while (tableSectors * perSector < tableSectors + dataSectors)
        ++tableSectors;
    // The table sectors go either before or after the data sectors, and the file's byte order
    // below matches.
    const quint32 firstData = layout.allocationTableLast ? 0 : quint32(tableSectors);
    const quint32 firstTable = layout.allocationTableLast ? quint32(dataSectors) : 0;

    QList<quint32> table(tableSectors * perSector, Unused);
    QList<quint32> chainStart;
    quint32 next = firstData;
    for (const QByteArray& chain : chains) {
        const qsizetype count = chain.size() / sectorSize;
        // An empty chain, such as no small streams, starts at EndOfChain.
        chainStart << (count > 0 ? next : EndOfChain);
        for (qsizetype k = 0; k < count; ++k, ++next)
            table[next] = k + 1 < count ? next + 1 : EndOfChain;
    }
    for (qsizetype k = 0; k < tableSectors; ++k)
        table[firstTable + k] = AllocationSector;

    QByteArray directory;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const DirectoryEntry& e = entries.at(i);
        // The root's chain is the small-stream area, and its size is the area padded to whole
        // 64-byte pieces.
        if (e.type == 5)
            directory += directoryEntry(e, chainStart[2], quint32(small.size()));
        else if (e.type == 2)
            directory +=
                directoryEntry(e, largeChain[i] >= 0 ? chainStart[largeChain[i]] : starts[i], quint32(e.stream.size()));
        else
            directory += directoryEntry(e, 0, 0);
    }
    chains[0] = padded(directory, sectorSize);

    // After the signature come the version (4 for 4096-byte sectors), the sector and small-piece
    // shifts, the directory sector count (version 4 only), the table sector count, the starts of
    // the directory and the small table, the cutoff, and no extra table sectors.
    QByteArray header = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0') + u16(0x003E) +
                        u16(layout.sectorShift == 12 ? 4 : 3) + u16(0xFFFE) + u16(layout.sectorShift) + u16(6) +
                        QByteArray(6, '\0') +
                        u32(layout.sectorShift == 12 ? quint32(chains[0].size() / sectorSize) : 0) +
                        u32(quint32(tableSectors)) + u32(chainStart[0]) + u32(0) + u32(SmallStreamCutoff) +
                        u32(chainStart[1]) + u32(quint32(chains[1].size() / sectorSize)) + u32(EndOfChain) + u32(0);
    for (qsizetype k = 0; k < 109; ++k)
        header += u32(k < tableSectors ? firstTable + quint32(k) : Unused);
    // For 512-byte sectors the header is exactly 512 bytes; 4096-byte sectors are filled out with
    // zeros.
    header = padded(header, sectorSize);

    QByteArray tableBytes;
    for (const quint32 entry : table)
        tableBytes += u32(entry);
    QByteArray body;
    for (const QByteArray& chain : chains)
        body += chain;
    // Sector 0 comes right after the header, so the order here has to match firstTable and
    // firstData.
    return layout.allocationTableLast ? header + body + tableBytes : header + tableBytes + body;
}

QByteArray workbookFile(const QByteArray& stream, const CompoundLayout& layout)
{
    return compoundFile(
        {{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 1}, {QStringLiteral("Workbook"), 2, stream}}, layout);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Returns true only if the file opened, every byte was written and the flush succeeded; a file
    // already there is truncated.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace karven::test::xls
