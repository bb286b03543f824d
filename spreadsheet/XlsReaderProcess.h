#pragma once

#include "spreadsheet/WorkbookReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace karven::workbook_detail {

// An .xls is read by karven-xls (app/xlsreader.cpp), a program of its own beside the running one: it reads every
// offset and length from a file that may be damaged or hostile, and a fault in that must cost the reader alone,
// within its memory and processor limits. It writes on its standard output, every line ending in "\n":
//
//   KARVEN-XLS 2
//   sheets <n>                            then n lines "<length> <name>", the names in UTF-8
//   sheet <index> <rows> <columns>        the first sheet whose name is the wanted one, and its size;
//   <row> <column> <kind> <length> <text>   then a line for each cell present, in row and then column order:
//                                           kind i (an integer in decimal), d (the 64 bits of a double in 16
//                                           hex digits), t (text in UTF-8), a (a date as the workbook shows
//                                           it), b (a truth value, 1 or 0) or e (an error value such as
//                                           #DIV/0!, empty when the cell's value could not be read)
//   end <count>                           the number of cell lines
//
// or "nosheet" in place of "sheet" when no sheet has that name, and "error <cause>" (memory, notxls, password,
// charset, damaged) in place of any line after the first. Nothing follows "end", "nosheet" or "error". Numbers
// are decimals without sign or leading zeros.
//
// The parser takes that output in pieces as they come and refuses anything else: another first line, a count or
// length that does not match, a cell outside the sheet's size or out of order, text that is not UTF-8, an
// output cut short or longer than any sheet within the limits can need. The cells go through SheetBuilder, so
// the sheet limits apply as to .xlsx.
class XlsOutputParser
{
public:
    enum class State {
        Reading,   // more is expected
        Done,      // a whole output, nothing after it
        Malformed, // not the reader's form: the output of a damaged or dying reader
        TooLarge   // a cell beyond the sheet limits
    };

    explicit XlsOutputParser(QString sheetName);

    State add(QByteArrayView piece);
    // The output ended: Malformed unless it was whole.
    State finish();
    State state() const { return m_state; }
    // The bytes given so far.
    qint64 received() const { return m_total; }
    // The first line named another version of the output: a reader of another build answered.
    bool otherVersion() const { return m_otherVersion; }
    // What a Done output says: the sheet read, no such sheet, or why the reader could not read the file.
    void take(WorkbookRead& result);

private:
    enum class Expect { Magic, SheetCount, Names, Choice, Cells, Nothing };
    enum class Step { Taken, NeedMore, Failed };

    Step step();
    Step nameLine();
    Step afterNames(QByteArrayView line);
    Step cellLine();
    std::optional<QByteArrayView> line(qsizetype longest);
    State fail(State state);

    QString m_sheetName;
    QByteArray m_pending;
    qsizetype m_at = 0;
    qint64 m_total = 0;
    State m_state = State::Reading;
    Expect m_expect = Expect::Magic;
    bool m_otherVersion = false;

    qint64 m_sheetCount = 0;
    QStringList m_names;
    QString m_error; // the cause of a reader's "error" line, in Turkish
    bool m_noSheet = false;
    int m_chosen = -1;
    qint64 m_rows = 0;
    qint64 m_columns = 0;
    qint64 m_lastCell = -1; // row * columns + column of the last cell
    qint64 m_cells = 0;
    SheetBuilder m_builder;
};

// A whole output at once, into result; Done, Malformed or TooLarge.
XlsOutputParser::State parseXlsOutput(QByteArrayView output, const QString& sheetName, WorkbookRead& result);

// The most a reader may write (128 MB): 64 bytes for each cell a sheet may hold. A shop's list at the cell
// limit needs about half of that; the cap keeps a damaged file from filling the program's memory with text.
inline constexpr qint64 XlsOutputLimit = qint64(64) * sheetLimits::MaxCells;
// An .xls sheet has at most 65 536 rows of 256 columns, and a cell at most 32 767 characters.
inline constexpr qint64 XlsMaxRows = 65536;
inline constexpr qint64 XlsMaxColumns = 256;
inline constexpr qint64 XlsMaxTextBytes = 3 * 32767;

// The environment variable that hands the reader the program's process id: a reader whose parent is another
// process (the program died before the reader asked to die with it) leaves at once.
inline const QString XlsReaderParentVariable = QStringLiteral("KARVEN_XLS_PARENT");

// How the reader is started: the program and the arguments before the file and the sheet name, and the wall
// time it may take. The largest .xls sheet within the limits (65 536 rows, 2 000 000 cells) takes the reader
// under a second of processor time (0,5 s here); two minutes leave room for a slow and busy machine.
struct XlsReaderLaunch
{
    QString program;
    QStringList arguments;
    int timeLimitMs = 120000;
};
// karven-xls beside the running program, unless a test put a stand-in in its place.
XlsReaderLaunch xlsReaderLaunch();
void setXlsReaderLaunch(std::optional<XlsReaderLaunch> launch);

} // namespace karven::workbook_detail
