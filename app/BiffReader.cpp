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
        m_sectors = (m_file.size() - 512 + m_sectorSize - 1) / m_sectorSize;
        if (!readFat(h))
            return Outcome::Damaged;
        std::string directory;
        if (!chain(u32(h + 48), directory, m_fat, m_sectorSize, nullptr))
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
        std::optional<std::size_t> root;
        std::optional<std::size_t> found;
        for (std::size_t at = 0; at + 128 <= directory.size(); at += 128) {
            const int type = static_cast<unsigned char>(directory[at + 66]);
            const int nameBytes = u16(directory.data() + at + 64);
            // A name is at most 31 letters and its end, two bytes each.
            if (type != 0 && (nameBytes > 64 || nameBytes % 2 != 0))
                return Outcome::Damaged;
            if (type == 5 && !root)
                root = at;
            if (type == 2 && !found && sameName(entryName(at), name))
                found = at;
        }
        if (!root)
            return Outcome::Damaged;
        if (!found)
            return Outcome::NotWorkbook;
        const std::uint32_t start = u32(directory.data() + *found + 116);
        const std::uint64_t size = u32(directory.data() + *found + 120);
        if (size > m_file.size())
            return Outcome::Damaged;
        if (size >= m_miniCutoff) {
            if (!chain(start, out, m_fat, m_sectorSize, &size))
                return Outcome::Damaged;
            return Outcome::Read;
        }
        // A small stream: its pieces lie in the root's stream, chained through the small allocation table.
        std::string miniFatBytes;
        std::string miniStream;
        const std::uint64_t rootSize = u32(directory.data() + *root + 120);
        if (rootSize > m_file.size() || !chain(miniFatStart, miniFatBytes, m_fat, m_sectorSize, nullptr) ||
            !chain(u32(directory.data() + *root + 116), miniStream, m_fat, m_sectorSize, &rootSize))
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
        // The sectors of the allocation table: 109 named in the header, the rest in a chain of sectors.
        std::vector<std::uint32_t> fatSectors;
        const std::uint32_t count = u32(h + 44);
        if (count > m_sectors)
            return false;
        for (int i = 0; i < 109 && fatSectors.size() < count; ++i)
            fatSectors.push_back(u32(h + 76 + 4 * i));
        std::uint32_t next = u32(h + 68);
        std::size_t steps = 0;
        while (fatSectors.size() < count) {
            if (next >= m_sectors || ++steps > m_sectors)
                return false;
            const char* s = sector(next);
            const std::size_t perSector = m_sectorSize / 4 - 1;
            for (std::size_t i = 0; i < perSector && fatSectors.size() < count; ++i)
                fatSectors.push_back(u32(s + 4 * i));
            next = u32(s + 4 * perSector);
        }
        m_fat.reserve(fatSectors.size() * (m_sectorSize / 4));
        for (const std::uint32_t s : fatSectors) {
            if (s >= m_sectors)
                return false;
            const char* p = sector(s);
            for (std::size_t i = 0; i < m_sectorSize / 4; ++i)
                m_fat.push_back(u32(p + 4 * i));
        }
        return true;
    }

    const char* sector(std::uint32_t index) const { return m_file.data() + 512 + std::size_t(index) * m_sectorSize; }

    // The bytes of a chain of the file's sectors, cut to size when one is given (and then the chain must hold it).
    bool chain(std::uint32_t start, std::string& out, const std::vector<std::uint32_t>& fat, std::size_t unit,
               const std::uint64_t* size)
    {
        out.clear();
        std::vector<bool> seen(m_sectors, false);
        for (std::uint32_t s = start; s != EndOfChain; s = fat[s]) {
            if (s >= m_sectors || s >= fat.size() || seen[s])
                return false;
            seen[s] = true;
            const std::size_t from = 512 + std::size_t(s) * unit;
            out.append(m_file.data() + from, std::min(unit, m_file.size() - from));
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
    // Excel 5.0 and 95 named their stream "Book".
    std::string older;
    return compound.stream(u"Book", older) == Outcome::Read ? Outcome::OlderFormat : Outcome::NotWorkbook;
}

Outcome Workbook::readGlobals()
{
    Records records(m_stream, 0);
    if (!records.next() || records.type() != 0x0809 || records.body().size() < 4)
        return records.damaged() || m_stream.size() < 4 ? Outcome::Damaged : Outcome::NotWorkbook;
    if (u16(records.body().data()) != 0x0600)
        return Outcome::OlderFormat;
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
        case 0x041E: { // FORMAT
            const auto id = records.number(2);
            const auto count = records.number(2);
            const auto code = count ? records.text(*count) : std::nullopt;
            if (!code)
                return Outcome::Damaged;
            m_formats.emplace_back(int(*id), QString::fromStdString(*code));
            break;
        }
        case 0x00E0: // XF
            if (b.size() < 4)
                return Outcome::Damaged;
            m_xfFormats.push_back(u16(b.data() + 2));
            break;
        case 0x00FC: { // SST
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
            if (b.size() < 8)
                return Outcome::Damaged;
            const std::uint32_t offset = u32(b.data());
            const int kind = static_cast<unsigned char>(b[5]);
            records.bytes(6);
            const auto count = records.number(1);
            const auto name = count ? records.text(*count) : std::nullopt;
            if (!name)
                return Outcome::Damaged;
            if (kind == 0) { // a worksheet; charts and macro sheets hold no cells to read
                m_names << QString::fromStdString(*name);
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
            records.bytes(6);
            const auto count = records.number(2);
            const auto text = count ? records.text(*count) : std::nullopt;
            if (!text)
                return Outcome::Damaged;
            if (!text->empty())
                found.push_back(textCell(row, column, 't', *text));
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
            const auto text = count ? records.text(*count) : std::nullopt;
            if (!text)
                return Outcome::Damaged;
            if (awaitingText) {
                Cell& cell = found[*awaitingText];
                if (text->empty()) {
                    found.erase(found.begin() + std::ptrdiff_t(*awaitingText));
                } else {
                    cell.kind = 't';
                    cell.text = *text;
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
