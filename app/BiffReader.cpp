#include "BiffReader.h"

#include "spreadsheet/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace karven::biff {

namespace {

// A larger file is no shop's price list; reading it whole would take the reader's memory.
constexpr std::size_t MaxFileSize = 256u * 1024 * 1024;
// More cell records than a sheet within the program's limits (2 000 000 cells) can need, even given twice.
constexpr std::size_t MaxCellRecords = 4000000;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
// No entry of the compound file's directory.
constexpr std::uint32_t NoEntry = 0xFFFFFFFF;

std::uint16_t u16(const char* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

std::uint32_t u32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The OLE2 compound file: sectors chained through the allocation table; small streams in 64-byte pieces of the
// root's own stream. Each chain is followed at most once through every sector: a loop is damage.
class CompoundFile
{
public:
    explicit CompoundFile(const std::string& file) : m_file(file) {}

    // The named stream of the root storage (letter case not regarded); Damaged or NotWorkbook when it cannot be had.
    Outcome stream(const char16_t* name, std::string& out)
    {
        if (m_file.size() < 512 || std::memcmp(m_file.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
            return Outcome::NotWorkbook;
        const char* h = m_file.data();
        const int shift = u16(h + 30);
        const int miniShift = u16(h + 32);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return Outcome::Damaged;
        m_sectorSize = std::size_t(1) << shift;
        // The header takes the first sector: with sectors of 4 096 bytes, its 512 bytes and padding.
        m_sectors = m_file.size() > m_sectorSize ? (m_file.size() - 1) / m_sectorSize : 0;
        if (!readFat(h))
            return Outcome::Damaged;
        std::string directory;
        if (!chain(u32(h + 48), directory, nullptr))
            return Outcome::Damaged;
        m_miniCutoff = u32(h + 56);
        const std::uint32_t miniFatStart = u32(h + 60);

        const auto entryName = [&](std::size_t at) {
            const int bytes = u16(directory.data() + at + 64);
            std::u16string n;
            for (int i = 0; i + 1 < bytes && i < 64; i += 2) {
                const char16_t c = u16(directory.data() + at + i);
                if (c == 0)
                    break;
                n += c;
            }
            return n;
        };
        const auto sameName = [](const std::u16string& a, const char16_t* b) {
            std::size_t i = 0;
            for (; i < a.size() && b[i]; ++i) {
                const auto lower = [](char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c; };
                if (lower(a[i]) != lower(b[i]))
                    return false;
            }
            return i == a.size() && !b[i];
        };
        for (std::size_t at = 0; at + 128 <= directory.size(); at += 128) {
            const int type = static_cast<unsigned char>(directory[at + 66]);
            const int nameBytes = u16(directory.data() + at + 64);
            // A name is at most 31 letters and its end, two bytes each.
            if (type != 0 && (nameBytes > 64 || nameBytes % 2 != 0))
                return Outcome::Damaged;
        }
        // The root storage is the first entry. Its children are a tree of siblings under its child entry; another
        // storage's children (an embedded object's own workbook) are not the file's.
        const std::size_t entries = directory.size() / 128;
        if (entries == 0 || directory[66] != 5)
            return Outcome::Damaged;
        const std::size_t root = 0;
        std::optional<std::size_t> found;
        std::vector<bool> seen(entries, false);
        seen[0] = true;
        std::vector<std::uint32_t> pending{u32(directory.data() + 76)};
        while (!pending.empty() && !found) {
            const std::uint32_t id = pending.back();
            pending.pop_back();
            if (id == NoEntry)
                continue;
            if (id >= entries || seen[id])
                return Outcome::Damaged;
            seen[id] = true;
            const std::size_t at = std::size_t(id) * 128;
            if (directory[at + 66] == 2 && sameName(entryName(at), name))
                found = at;
            pending.push_back(u32(directory.data() + at + 68));
            pending.push_back(u32(directory.data() + at + 72));
        }
        if (!found)
            return Outcome::NotWorkbook;
        const std::uint32_t start = u32(directory.data() + *found + 116);
        const std::uint64_t size = u32(directory.data() + *found + 120);
        if (size > m_file.size())
            return Outcome::Damaged;
        if (size >= m_miniCutoff) {
            if (!chain(start, out, &size))
                return Outcome::Damaged;
            return Outcome::Read;
        }
        // A small stream: its pieces lie in the root's stream, chained through the small allocation table.
        std::string miniFatBytes;
        std::string miniStream;
        const std::uint64_t rootSize = u32(directory.data() + root + 120);
        if (rootSize > m_file.size() || !chain(miniFatStart, miniFatBytes, nullptr) ||
            !chain(u32(directory.data() + root + 116), miniStream, &rootSize))
            return Outcome::Damaged;
        std::vector<std::uint32_t> miniFat(miniFatBytes.size() / 4);
        for (std::size_t i = 0; i < miniFat.size(); ++i)
            miniFat[i] = u32(miniFatBytes.data() + 4 * i);
        if (!chainIn(miniStream, start, out, miniFat, 64, &size))
            return Outcome::Damaged;
        return Outcome::Read;
    }

private:
    bool readFat(const char* h)
    {
        // The sectors of the allocation table: 109 named in the header, the rest in a chain of sectors. Both kinds
        // are read whole: a file that ends inside one is damaged.
        std::vector<std::uint32_t> fatSectors;
        const std::uint32_t count = u32(h + 44);
        if (count > m_sectors)
            return false;
        for (int i = 0; i < 109 && fatSectors.size() < count; ++i)
            fatSectors.push_back(u32(h + 76 + 4 * i));
        std::uint32_t next = u32(h + 68);
        std::size_t steps = 0;
        while (fatSectors.size() < count) {
            const std::string_view s = sector(next);
            if (s.size() != m_sectorSize || ++steps > m_sectors)
                return false;
            const std::size_t perSector = m_sectorSize / 4 - 1;
            for (std::size_t i = 0; i < perSector && fatSectors.size() < count; ++i)
                fatSectors.push_back(u32(s.data() + 4 * i));
            next = u32(s.data() + 4 * perSector);
        }
        m_fat.clear();
        m_fat.reserve(fatSectors.size() * (m_sectorSize / 4));
        for (const std::uint32_t index : fatSectors) {
            const std::string_view s = sector(index);
            if (s.size() != m_sectorSize)
                return false;
            for (std::size_t i = 0; i < m_sectorSize / 4; ++i)
                m_fat.push_back(u32(s.data() + 4 * i));
        }
        return true;
    }

    // The bytes of a sector as far as the file holds them: the last may be cut short, one beyond the file has none.
    // Every sector is read through here.
    std::string_view sector(std::uint32_t index) const
    {
        if (index >= m_sectors)
            return {};
        return std::string_view(m_file).substr((std::size_t(index) + 1) * m_sectorSize, m_sectorSize);
    }

    // The bytes of a chain of the file's sectors, cut to size when one is given (and then the chain must hold it).
    bool chain(std::uint32_t start, std::string& out, const std::uint64_t* size)
    {
        out.clear();
        std::vector<bool> seen(m_sectors, false);
        for (std::uint32_t s = start; s != EndOfChain; s = m_fat[s]) {
            if (s >= m_sectors || s >= m_fat.size() || seen[s])
                return false;
            seen[s] = true;
            out.append(sector(s));
            if (size && out.size() >= *size)
                break;
        }
        if (size) {
            if (out.size() < *size)
                return false;
            out.resize(std::size_t(*size));
        }
        return true;
    }

    // The same within the small streams' own stream.
    static bool chainIn(const std::string& in, std::uint32_t start, std::string& out,
                        const std::vector<std::uint32_t>& fat, std::size_t unit, const std::uint64_t* size)
    {
        out.clear();
        std::vector<bool> seen(fat.size(), false);
        for (std::uint32_t s = start; s != EndOfChain && out.size() < *size; s = fat[s]) {
            if (s >= fat.size() || seen[s] || (std::size_t(s) + 1) * unit > in.size())
                return false;
            seen[s] = true;
            out.append(in.data() + std::size_t(s) * unit, unit);
        }
        if (out.size() < *size)
            return false;
        out.resize(std::size_t(*size));
        return true;
    }

    const std::string& m_file;
    std::size_t m_sectorSize = 512;
    std::size_t m_sectors = 0;
    std::uint32_t m_miniCutoff = 4096;
    std::vector<std::uint32_t> m_fat;
};

} // namespace

// Records of the workbook stream from an offset: each a type and its bytes, any CONTINUE records after it joined
// to it as pieces of their own (a text cut between them starts the next piece with its flags again).
class Records
{
public:
    Records(const std::string& stream, std::size_t from) : m_stream(stream), m_at(from) {}

    // The next record; false at the stream's end, damaged when it ends within a record.
    bool next()
    {
        m_pieces.clear();
        if (m_at + 4 > m_stream.size()) {
            m_damaged = m_at != m_stream.size();
            return false;
        }
        m_type = u16(m_stream.data() + m_at);
        if (!take())
            return false;
        while (m_at + 4 <= m_stream.size() && u16(m_stream.data() + m_at) == 0x003C) {
            if (!take())
                return false;
        }
        m_piece = 0;
        m_offset = 0;
        return true;
    }
    bool damaged() const { return m_damaged; }
    int type() const { return m_type; }
    // The record's own bytes (without its continuations).
    std::string_view body() const { return m_pieces.empty() ? std::string_view() : m_pieces.front(); }

    // Reading through the pieces, for the shared strings and a formula's text.
    bool bytes(std::size_t n, std::string* out = nullptr)
    {
        while (n > 0) {
            if (m_piece >= m_pieces.size())
                return false;
            const std::string_view p = m_pieces[m_piece];
            const std::size_t take = std::min(n, p.size() - m_offset);
            if (out)
                out->append(p.data() + m_offset, take);
            m_offset += take;
            n -= take;
            if (m_offset == p.size() && n > 0) {
                ++m_piece;
                m_offset = 0;
            }
        }
        return true;
    }
    std::optional<std::uint32_t> number(std::size_t n)
    {
        std::string b;
        if (!bytes(n, &b))
            return std::nullopt;
        std::uint32_t v = 0;
        for (std::size_t i = n; i-- > 0;)
            v = v << 8 | static_cast<unsigned char>(b[i]);
        return v;
    }
    // An Excel text of count characters: its flags, then its letters one or two bytes each, a continuation
    // starting with the flags again; runs of rich text and phonetic data after it are passed over.
    std::optional<std::string> text(std::size_t count)
    {
        // Some writers leave out the flags of a text of no letters where its record ends.
        if (count == 0 && atEnd())
            return std::string();
        const std::optional<std::uint32_t> flags = number(1);
        if (!flags)
            return std::nullopt;
        std::size_t runs = 0;
        std::size_t extra = 0;
        if (*flags & 0x08) {
            const auto r = number(2);
            if (!r)
                return std::nullopt;
            runs = *r;
        }
        if (*flags & 0x04) {
            const auto e = number(4);
            if (!e)
                return std::nullopt;
            extra = *e;
        }
        bool wide = *flags & 0x01;
        std::u16string letters;
        letters.reserve(count);
        while (letters.size() < count) {
            if (m_piece >= m_pieces.size())
                return std::nullopt;
            if (m_offset == m_pieces[m_piece].size()) {
                if (++m_piece >= m_pieces.size())
                    return std::nullopt;
                m_offset = 0;
                const auto again = number(1);
                if (!again)
                    return std::nullopt;
                wide = *again & 0x01;
                continue;
            }
            const std::string_view p = m_pieces[m_piece];
            if (wide) {
                if (m_offset + 2 > p.size())
                    return std::nullopt;
                letters += char16_t(u16(p.data() + m_offset));
                m_offset += 2;
            } else {
                letters += char16_t(static_cast<unsigned char>(p[m_offset]));
                m_offset += 1;
            }
        }
        if (!bytes(runs * 4 + extra))
            return std::nullopt;
        // As the letters stand: a leading U+FEFF is a letter of the cell, not a byte order mark.
        return QString(reinterpret_cast<const QChar*>(letters.data()), qsizetype(letters.size())).toStdString();
    }

private:
    // Whether every byte of the record and its continuations was read.
    bool atEnd() const
    {
        return m_piece >= m_pieces.size() || (m_piece + 1 == m_pieces.size() && m_offset == m_pieces[m_piece].size());
    }

    bool take()
    {
        const std::size_t length = u16(m_stream.data() + m_at + 2);
        if (m_at + 4 + length > m_stream.size()) {
            m_damaged = true;
            return false;
        }
        m_pieces.emplace_back(m_stream.data() + m_at + 4, length);
        m_at += 4 + length;
        return true;
    }

    const std::string& m_stream;
    std::size_t m_at;
    int m_type = 0;
    std::vector<std::string_view> m_pieces;
    std::size_t m_piece = 0;
    std::size_t m_offset = 0;
    bool m_damaged = false;
};

namespace {

// An RK number: a double's upper 30 bits or a 30-bit integer, perhaps a hundredth of it.
Cell rkCell(std::uint32_t rk)
{
    Cell cell;
    const bool hundredths = rk & 1;
    if (rk & 2) {
        const auto whole = std::int32_t(rk) >> 2;
        cell.kind = hundredths ? 'd' : 'i';
        cell.number = hundredths ? whole / 100.0 : whole;
        return cell;
    }
    const double value = std::bit_cast<double>(std::uint64_t(rk & 0xFFFFFFFC) << 32);
    cell.kind = 'd';
    cell.number = hundredths ? value / 100 : value;
    return cell;
}

Cell numberCell(const char* bytes)
{
    Cell cell;
    cell.kind = 'd';
    std::memcpy(&cell.number, bytes, 8);
    return cell;
}

Cell textCell(int row, int column, char kind, std::string text)
{
    Cell cell;
    cell.row = row;
    cell.column = column;
    cell.kind = kind;
    cell.text = std::move(text);
    return cell;
}

std::string errorText(int code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    default:
        return std::string(); // a value no program writes: not read
    }
}

} // namespace

Outcome Workbook::open(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return Outcome::NotWorkbook;
    std::string file;
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (file.size() + n > MaxFileSize) {
            std::fclose(f);
            return Outcome::Memory;
        }
        file.append(buffer, n);
    }
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed)
        return Outcome::NotWorkbook;
    const Outcome stream = readStream(file);
    if (stream != Outcome::Read)
        return stream;
    return readGlobals();
}

Outcome Workbook::readStream(const std::string& file)
{
    CompoundFile compound(file);
    const Outcome workbook = compound.stream(u"Workbook", m_stream);
    if (workbook != Outcome::NotWorkbook)
        return workbook;
    // Excel 5.0 and 95 named their stream "Book"; one that cannot be read is as damaged as a Workbook stream.
    return compound.stream(u"Book", m_stream);
}

namespace {

// The name of an Excel 5.0/95 workbook's code page (its CODEPAGE record), as the converter knows it.
QByteArray codePageName(int codePage)
{
    switch (codePage) {
    case 367:
        return "US-ASCII";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
    case 32768:
        return "macintosh";
    case 32769:
        return "windows-1252";
    default:
        break;
    }
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    if (codePage >= 437 && codePage <= 869)
        return "IBM" + QByteArray::number(codePage);
    return QByteArray();
}

} // namespace

Outcome Workbook::readText(Records& records, std::size_t count, std::string& out)
{
    if (!m_older) {
        std::optional<std::string> text = records.text(count);
        if (!text)
            return Outcome::Damaged;
        out = std::move(*text);
        return Outcome::Read;
    }
    std::string bytes;
    if (!records.bytes(count, &bytes))
        return Outcome::Damaged;
    if (!m_decoder) {
        const QByteArray name = codePageName(m_codePage);
        if (name.isEmpty())
            return Outcome::Charset;
        m_decoder.emplace(name.constData(), QStringDecoder::Flag::Stateless);
        if (!m_decoder->isValid())
            return Outcome::Charset;
    }
    const QString text = (*m_decoder)(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (m_decoder->hasError())
        return Outcome::Charset;
    out = text.toStdString();
    return Outcome::Read;
}

Outcome Workbook::readGlobals()
{
    Records records(m_stream, 0);
    const bool bof = records.next() && records.type() == 0x0809 && records.body().size() >= 4;
    if (!bof)
        return records.damaged() || m_stream.size() < 4 ? Outcome::Damaged : Outcome::NotWorkbook;
    // Excel 97-2003 (BIFF8) or Excel 5.0/95 (BIFF5 and BIFF7 alike); no other version is written in a compound file.
    const int version = u16(records.body().data());
    if (version != 0x0600 && version != 0x0500)
        return Outcome::Damaged;
    m_older = version == 0x0500;
    while (records.next()) {
        const std::string_view b = records.body();
        switch (records.type()) {
        case 0x002F: // FILEPASS
            return Outcome::Password;
        case 0x0022: // DATEMODE
            if (b.size() < 2)
                return Outcome::Damaged;
            m_base1904 = u16(b.data()) == 1;
            break;
        case 0x0042: // CODEPAGE: the texts' code page in Excel 5.0/95, before any text
            if (b.size() < 2)
                return Outcome::Damaged;
            if (m_older && !m_decoder)
                m_codePage = u16(b.data());
            break;
        case 0x041E: { // FORMAT
            const auto id = records.number(2);
            const auto count = records.number(m_older ? 1 : 2);
            std::string code;
            if (!count)
                return Outcome::Damaged;
            if (const Outcome text = readText(records, *count, code); text != Outcome::Read)
                return text;
            m_formats.emplace_back(int(*id), QString::fromStdString(code));
            break;
        }
        case 0x00E0: // XF
            if (b.size() < 4)
                return Outcome::Damaged;
            m_xfFormats.push_back(u16(b.data() + 2));
            break;
        case 0x00FC: { // SST
            if (m_older)
                break;
            const auto total = records.number(4);
            const auto unique = records.number(4);
            if (!total || !unique)
                return Outcome::Damaged;
            // Each text takes at least three bytes: a larger count is not what the record holds.
            if (*unique > m_stream.size() / 3)
                return Outcome::Damaged;
            m_strings.reserve(std::min<std::size_t>(*unique, 1 << 20));
            for (std::uint32_t i = 0; i < *unique; ++i) {
                const auto count = records.number(2);
                const auto text = count ? records.text(*count) : std::nullopt;
                if (!text)
                    return Outcome::Damaged;
                m_strings.push_back(*text);
            }
            break;
        }
        case 0x0085: { // BOUNDSHEET
            if (b.size() < (m_older ? 7u : 8u))
                return Outcome::Damaged;
            const std::uint32_t offset = u32(b.data());
            const int kind = static_cast<unsigned char>(b[5]);
            records.bytes(6);
            const auto count = records.number(1);
            std::string name;
            if (!count)
                return Outcome::Damaged;
            if (const Outcome text = readText(records, *count, name); text != Outcome::Read)
                return text;
            // A worksheet; charts, macro and module sheets hold no cells to read.
            if (kind == 0) {
                m_names << QString::fromStdString(name);
                m_sheetOffsets.push_back(offset);
            }
            break;
        }
        case 0x000A: { // EOF
            // Each style's date code, found once.
            m_dateCodes.reserve(m_xfFormats.size());
            for (const int id : m_xfFormats) {
                QString code;
                for (const auto& [formatId, formatCode] : m_formats) {
                    if (formatId == id)
                        code = formatCode;
                }
                m_dateCodes.push_back(numberFormat::dateCode(id, code));
            }
            return Outcome::Read;
        }
        default:
            break;
        }
    }
    return Outcome::Damaged;
}

const QString* Workbook::dateCode(int xf) const
{
    if (xf < 0 || std::size_t(xf) >= m_dateCodes.size() || !m_dateCodes[std::size_t(xf)])
        return nullptr;
    return &*m_dateCodes[std::size_t(xf)];
}

Outcome Workbook::readSheet(int index, std::vector<Cell>& cells)
{
    const std::uint32_t offset = m_sheetOffsets.at(std::size_t(index));
    if (offset >= m_stream.size())
        return Outcome::Damaged;
    Records records(m_stream, offset);
    if (!records.next() || records.type() != 0x0809)
        return Outcome::Damaged;
    std::vector<Cell> found;
    // A formula whose text result comes in the STRING record after it.
    std::optional<std::size_t> awaitingText;
    const auto number = [&](int row, int column, int xf, Cell cell) {
        if (const QString* code = dateCode(xf)) {
            cell.kind = 'a';
            cell.text = numberFormat::dateText(cell.number, m_base1904, *code).toStdString();
        }
        cell.row = row;
        cell.column = column;
        found.push_back(std::move(cell));
    };
    const auto place = [&](std::string_view b, std::size_t least, int* row, int* column, int* xf) {
        if (b.size() < least)
            return false;
        *row = u16(b.data());
        *column = u16(b.data() + 2);
        *xf = u16(b.data() + 4);
        return *column < 256;
    };
    // The sheet's used range comes once, before its cells: another after them is a damaged file (a cell record whose
    // type was damaged reads as one), never a sheet read in part.
    bool used = false;
    bool ended = false;
    // A chart drawn on the sheet is a stream of its own inside the sheet's, from its BOF to its EOF.
    int nested = 0;
    while (!ended && records.next()) {
        if (found.size() > MaxCellRecords)
            return Outcome::Memory;
        const std::string_view b = records.body();
        const int type = records.type();
        if (type == 0x0809) {
            ++nested;
            continue;
        }
        if (type == 0x000A && nested > 0) {
            --nested;
            continue;
        }
        if (nested > 0)
            continue;
        ended = type == 0x000A;
        if (awaitingText && type != 0x0207 && type != 0x04BC && type != 0x0221 && type != 0x0236) {
            // The formula's text never came: the cell is not read as empty.
            awaitingText.reset();
        }
        int row = 0, column = 0, xf = 0;
        switch (type) {
        case 0x0200: // DIMENSIONS
            if (used || !found.empty())
                return Outcome::Damaged;
            used = true;
            break;
        case 0x0203: // NUMBER
            if (!place(b, 14, &row, &column, &xf))
                return Outcome::Damaged;
            number(row, column, xf, numberCell(b.data() + 6));
            break;
        case 0x027E: // RK
            if (!place(b, 10, &row, &column, &xf))
                return Outcome::Damaged;
            number(row, column, xf, rkCell(u32(b.data() + 6)));
            break;
        case 0x00BD: { // MULRK: several RK numbers side by side
            if (b.size() < 6 || (b.size() - 6) % 6 != 0)
                return Outcome::Damaged;
            row = u16(b.data());
            const int first = u16(b.data() + 2);
            const int count = int((b.size() - 6) / 6);
            if (first + count > 256 || u16(b.data() + b.size() - 2) != first + count - 1)
                return Outcome::Damaged;
            for (int i = 0; i < count; ++i)
                number(row, first + i, u16(b.data() + 4 + 6 * i), rkCell(u32(b.data() + 6 + 6 * i)));
            break;
        }
        case 0x00FD: { // LABELSST
            if (!place(b, 10, &row, &column, &xf))
                return Outcome::Damaged;
            const std::uint32_t i = u32(b.data() + 6);
            if (i >= m_strings.size())
                return Outcome::Damaged;
            if (!m_strings[i].empty()) {
                Cell cell = textCell(row, column, 't', std::string());
                cell.shared = i;
                found.push_back(std::move(cell));
            }
            break;
        }
        case 0x0204:   // LABEL
        case 0x00D6: { // RSTRING
            if (!place(b, 8, &row, &column, &xf))
                return Outcome::Damaged;
            // Its text, after which a rich text's runs are passed over; a length past the record and its
            // continuations is damage, never bytes of the records after it.
            records.bytes(6);
            const auto count = records.number(2);
            std::string text;
            if (!count)
                return Outcome::Damaged;
            if (const Outcome read = readText(records, *count, text); read != Outcome::Read)
                return read;
            if (!text.empty())
                found.push_back(textCell(row, column, 't', std::move(text)));
            break;
        }
        case 0x0205: // BOOLERR
            if (!place(b, 8, &row, &column, &xf))
                return Outcome::Damaged;
            if (b[7] == 0)
                found.push_back(textCell(row, column, 'b', b[6] ? "1" : "0"));
            else
                found.push_back(textCell(row, column, 'e', errorText(static_cast<unsigned char>(b[6]))));
            break;
        case 0x0006: { // FORMULA: the value it was last computed to
            if (!place(b, 20, &row, &column, &xf))
                return Outcome::Damaged;
            const char* result = b.data() + 6;
            if (u16(result + 6) != 0xFFFF) {
                number(row, column, xf, numberCell(result));
                break;
            }
            switch (static_cast<unsigned char>(result[0])) {
            case 0: // text, in the STRING record that follows; unread until it comes
                found.push_back(textCell(row, column, 'e', std::string()));
                awaitingText = found.size() - 1;
                break;
            case 1:
                found.push_back(textCell(row, column, 'b', result[2] ? "1" : "0"));
                break;
            case 2:
                found.push_back(textCell(row, column, 'e', errorText(static_cast<unsigned char>(result[2]))));
                break;
            case 3: // an empty text: an empty cell
                break;
            default:
                found.push_back(textCell(row, column, 'e', std::string()));
                break;
            }
            break;
        }
        case 0x0207: { // STRING: the text a formula gave
            const auto count = records.number(2);
            std::string text;
            if (!count)
                return Outcome::Damaged;
            if (const Outcome read = readText(records, *count, text); read != Outcome::Read)
                return read;
            if (awaitingText) {
                Cell& cell = found[*awaitingText];
                if (text.empty()) {
                    found.erase(found.begin() + std::ptrdiff_t(*awaitingText));
                } else {
                    cell.kind = 't';
                    cell.text = std::move(text);
                }
                awaitingText.reset();
            }
            break;
        }
        default:
            break;
        }
    }
    if (!ended)
        return Outcome::Damaged;

    // In row and then column order, the later of a cell given twice kept.
    // Writers give them in order: the sort (and its copy of the cells) is for the others.
    const auto before = [](const Cell& a, const Cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    if (!std::is_sorted(found.begin(), found.end(), before))
        std::stable_sort(found.begin(), found.end(), before);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (i + 1 < found.size() && found[i + 1].row == found[i].row && found[i + 1].column == found[i].column)
            continue;
        if (kept != i)
            found[kept] = std::move(found[i]);
        ++kept;
    }
    found.resize(kept);
    cells = std::move(found);
    return Outcome::Read;
}

} // namespace karven::biff
