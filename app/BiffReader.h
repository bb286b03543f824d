#pragma once

#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karven::biff {

// An Excel 97-2003 workbook (BIFF8 in an OLE2 compound file, stream "Workbook") or an Excel 5.0/95 one (BIFF5/BIFF7,
// stream "Book", texts as bytes in the workbook's code page) read record by record, as the program that wrote it
// shows it: a formula cell gives the value it was last computed to, a number in a date style is the date's text,
// an empty text is an empty cell. Both are read by the same paths, record for record; only their texts differ. Only
// this reader process runs it (app/xlsreader.cpp); every offset, count and length it takes from the file is checked
// against the bytes there are, and a file that does not hold together is Damaged, never read in part.
struct Cell
{
    int row = 0;
    int column = 0;
    // 'i' an integer and 'd' a double, in number; 't' text, 'a' a date as shown, 'b' "1" or "0", 'e' an error value
    // ("#DIV/0!", empty when the value could not be read), in UTF-8: the cell's own text, or the workbook's shared
    // string numbered shared (Workbook::textOf gives either).
    char kind = 't';
    double number = 0;
    std::int64_t shared = -1;
    std::string text;
};

enum class Outcome {
    Read,
    NotWorkbook, // no compound file, or no workbook in it
    Password,
    Damaged,
    Memory,  // larger than this reader reads
    Charset, // an Excel 5.0/95 workbook's text in a code page not known, or not in its code page
};

class Records;

class Workbook
{
public:
    // Reads the workbook's globals: its sheet list, styles, formats and shared strings.
    Outcome open(const char* path);
    // The worksheets' names, in the workbook's order (chart and macro sheets hold no cells and are not named).
    const QStringList& sheetNames() const { return m_names; }
    // The cells of a worksheet, in row and column order, a cell given twice once (its later value).
    Outcome readSheet(int index, std::vector<Cell>& cells);
    std::string_view textOf(const Cell& cell) const
    {
        return cell.shared >= 0 ? std::string_view(m_strings[std::size_t(cell.shared)]) : std::string_view(cell.text);
    }

private:
    std::string m_stream; // the Workbook (or Book) stream
    QStringList m_names;
    std::vector<std::uint32_t> m_sheetOffsets;
    std::vector<std::string> m_strings; // the shared strings, UTF-8
    std::vector<int> m_xfFormats;       // each cell style's number format
    std::vector<std::pair<int, QString>> m_formats;
    std::vector<std::optional<QString>> m_dateCodes; // each cell style's, when it shows dates
    bool m_base1904 = false;
    bool m_older = false;  // an Excel 5.0/95 workbook: texts of bytes in its code page
    int m_codePage = 1252; // Excel's own until its CODEPAGE record says another
    std::optional<QStringDecoder> m_decoder;

    Outcome readStream(const std::string& file);
    Outcome readGlobals();
    // A text of count letters, in UTF-8: Damaged, or Charset for one not in the workbook's code page.
    Outcome readText(Records& records, std::size_t count, std::string& out);
    const QString* dateCode(int xf) const;
};

} // namespace karven::biff
