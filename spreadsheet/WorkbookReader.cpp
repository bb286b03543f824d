/*
 * Opens an Excel workbook by its first bytes, hands it to the .xlsx or .xls reader, and turns the
 * reader's status into a Turkish message that names the file. The readers feed cells to
 * SheetBuilder::set in whatever order the file has them. build() finds the used rows and columns
 * and, when the cells are out of order, sorts them by row and column with two stable counting
 * sorts. It then drops the earlier copies of a repeated cell and packs the rest into Sheet's
 * sparse rows, asking keepGoing as it goes. Sheet::cell finds a cell by binary search in its row,
 * which relies on each row's cells being in strictly increasing column order.
 */
#include "spreadsheet/WorkbookReader.h"

#include "platform/FileWriter.h"
#include "platform/QuotedText.h"
#include "platform/ShopDatabaseFiles.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <climits>

namespace karven {

namespace {

// The first bytes of a zip (an .xlsx) and of an OLE compound file (an .xls).
const QByteArray ZipSignature("PK\x03\x04", 4);
const QByteArray OleSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

} // namespace

WorkbookRead readWorkbookSheet(const QString& path, const QString& sheetName, const KeepGoing& keepGoing)
{
    WorkbookRead result;
    const QString shown = quotedPath(QDir::toNativeSeparators(path));
    // On refusal the result keeps its default Unreadable status, with the error the check set.
    if (!refuseShopDatabaseFile(path, &result.error))
        return result;
    // Only a regular file is read: a FIFO chosen in the file dialog would hold the window until a writer came.
    const RegularFileRead start = readRegularFile(path, OleSignature.size(), LargerFile::ReadTheStart);
    if (start.status == RegularFileRead::Status::Missing || start.status == RegularFileRead::Status::CannotOpen) {
        qWarning("Excel dosyası açılamadı: %s", qPrintable(shown));
        result.error = QStringLiteral("Excel dosyası açılamadı:\n%1\nDosya yok ya da okuma izni yok.").arg(shown);
        return result;
    }
    const QByteArray head = start.bytes;
    if (head.startsWith(ZipSignature)) {
        workbook_detail::readXlsx(path, sheetName, result, keepGoing);
    } else if (head == OleSignature) {
        workbook_detail::readXls(path, sheetName, result, keepGoing);
    } else {
        result.error = QStringLiteral("Bu dosya bir Excel çalışma kitabı değil (.xlsx ya da .xls):\n%1").arg(shown);
        return result;
    }
    // TooLarge and Cancelled clear the partly read sheet, so a caller never gets a short one. The
    // limits are written with Turkish grouping, 200000 as "200.000".
    if (result.status == WorkbookRead::Status::TooLarge) {
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        result.sheet = Sheet();
        result.error = QStringLiteral("Excel sayfası \"%1\" okunamayacak kadar büyük:\n%2\nBir sayfada en fazla %3 "
                                      "satır, %4 sütun (A'dan IV'ye) ve %5 dolu hücre olabilir. Lütfen listeyi "
                                      "birkaç dosyaya bölüp ayrı ayrı aktarınız.")
                           .arg(quotedPiece(sheetName), shown, turkish.toString(sheetLimits::MaxRows),
                                turkish.toString(sheetLimits::MaxColumns), turkish.toString(sheetLimits::MaxCells));
    } else if (result.status == WorkbookRead::Status::NoSheet) {
        result.error =
            QStringLiteral("Excel dosyasında \"%1\" adlı sayfa bulunamadı:\n%2").arg(quotedPiece(sheetName), shown);
    } else if (result.status == WorkbookRead::Status::Cancelled) {
        result.sheet = Sheet();
        result.error = QStringLiteral("Excel dosyasının okunması iptal edildi:\n%1").arg(shown);
    } else if (result.status == WorkbookRead::Status::Unreadable) {
        // The reader's own reason follows the file's name.
        result.error = QStringLiteral("Excel dosyası okunamadı:\n%1\n%2").arg(shown, result.error);
    }
    return result;
}

const SheetCell& Sheet::cell(int row, int column) const
{
    // One shared empty cell, so an absent place still gives a reference that stays valid.
    static const SheetCell empty;
    if (row < 0 || row >= rows.size())
        return empty;
    const SparseRow& cells = rows.at(row);
    // lower_bound needs the row's cells sorted by column, as build() and fromRows append them.
    const auto found =
        std::lower_bound(cells.begin(), cells.end(), column, [](const PlacedCell& p, int c) { return p.column < c; });
    return found != cells.end() && found->column == column ? found->cell : empty;
}

QList<SheetRow> Sheet::denseRows() const
{
    QList<SheetRow> dense;
    dense.reserve(rows.size());
    for (const SparseRow& row : rows) {
        // Each row is padded to columnCount empty cells, and every placed column is below it.
        SheetRow out(columnCount);
        for (const PlacedCell& p : row)
            out[p.column] = p.cell;
        dense << out;
    }
    return dense;
}

// Nothing is trimmed here: firstRow stays 0, columns count from 0, and columnCount is the widest
// row, trailing empty cells included.
Sheet Sheet::fromRows(const QList<SheetRow>& rows, const QString& name)
{
    Sheet sheet;
    sheet.name = name;
    sheet.rows.resize(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const SheetRow& row = rows.at(r);
        sheet.columnCount = std::max(sheet.columnCount, int(row.size()));
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Empty cells are left out, but a cell of blanks is kept, since isEmpty does not count
            // it empty.
            if (!row.at(c).isEmpty())
                sheet.rows[r].append({int(c), row.at(c)});
        }
    }
    return sheet;
}

namespace workbook_detail {

bool SheetBuilder::set(int row, int column, SheetCell cell)
{
    // No worksheet has such a place; build() would write before its rows.
    if (row < 0 || column < 0)
        return false;
    // An empty cell is accepted without being stored, even beyond the limits, so it neither counts
    // toward MaxCells nor widens the sheet's bounds.
    if (cell.isEmpty())
        return true;
    // Size is checked before the append, so at most MaxCells cells are stored.
    if (row >= sheetLimits::MaxRows || column >= sheetLimits::MaxColumns || m_cells.size() >= sheetLimits::MaxCells)
        return false;
    m_cells.append({row, column, std::move(cell)});
    return true;
}

namespace {

// Counts the steps of a build and asks after every CellsBetweenAsks of them.
class BuildSteps
{
public:
    explicit BuildSteps(const KeepGoing& keepGoing) : m_keepGoing(keepGoing) {}
    bool next()
    {
        // Without a keepGoing, next() always says go on. Otherwise the first ask comes on the
        // CellsBetweenAsks-th step and then after every CellsBetweenAsks more.
        if (--m_untilAsked > 0 || !m_keepGoing)
            return true;
        m_untilAsked = SheetBuilder::CellsBetweenAsks;
        return m_keepGoing();
    }

private:
    const KeepGoing& m_keepGoing;
    int m_untilAsked = SheetBuilder::CellsBetweenAsks;
};

// The indexes of order, stably ordered by key (0 to keys - 1): a counting sort, linear in the cells.
template <typename Key> bool orderBy(QList<int>& order, int keys, Key key, BuildSteps& steps)
{
    // start[k + 1] counts key k; after the sums, start[k] is key k's first slot. For keys 2, 0, 2
    // of three: counts [0,1,0,2], sums [0,1,1,3], so the 0 goes to slot 0 and the two 2s to slots
    // 1 and 2, in their order.
    QList<int> start(keys + 1, 0);
    for (const int i : std::as_const(order)) {
        if (!steps.next())
            return false;
        ++start[key(i) + 1];
    }
    for (int k = 0; k < keys; ++k)
        start[k + 1] += start[k];
    QList<int> sorted(order.size());
    for (const int i : std::as_const(order)) {
        if (!steps.next())
            return false;
        // Walking order in its current order keeps equal keys in their relative order, which is
        // what makes the sort stable.
        sorted[start[key(i)]++] = i;
    }
    order = std::move(sorted);
    return true;
}

} // namespace

Sheet SheetBuilder::build(const QString& name)
{
    // With no keepGoing, steps never stop the build, so the optional always holds a sheet.
    return *build(name, KeepGoing());
}

std::optional<Sheet> SheetBuilder::build(const QString& name, const KeepGoing& keepGoing)
{
    BuildSteps steps(keepGoing);
    Sheet sheet;
    sheet.name = name;
    // An empty builder gives a sheet with no rows, columnCount 0 and firstRow 0.
    if (m_cells.isEmpty())
        return sheet;
    int firstRow = INT_MAX, lastRow = 0, firstColumn = INT_MAX, lastColumn = 0;
    bool inOrder = true;
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        if (!steps.next())
            return std::nullopt;
        const Placed& p = m_cells.at(i);
        firstRow = std::min(firstRow, p.row);
        lastRow = std::max(lastRow, p.row);
        firstColumn = std::min(firstColumn, p.column);
        lastColumn = std::max(lastColumn, p.column);
        if (i > 0) {
            const Placed& before = m_cells.at(i - 1);
            // A repeat of a cell right after itself still counts as in order, so a sorted file
            // skips both sorts.
            inOrder = inOrder && (before.row != p.row ? before.row < p.row : before.column <= p.column);
        }
    }
    // Writers give cells in order. Others are put in order by column and then by row, each stably, so that a
    // repeated cell's later value comes last.
    QList<int> order;
    if (!inOrder) {
        order.resize(m_cells.size());
        for (int i = 0; i < int(order.size()); ++i)
            order[i] = i;
        // Keys are shifted by the first column and row, so each counting table spans only the used
        // columns or rows.
        const auto column = [this, firstColumn](int i) { return m_cells.at(i).column - firstColumn; };
        const auto row = [this, firstRow](int i) { return m_cells.at(i).row - firstRow; };
        if (!orderBy(order, lastColumn - firstColumn + 1, column, steps) ||
            !orderBy(order, lastRow - firstRow + 1, row, steps))
            return std::nullopt;
    }
    // Reads the cells in sorted order through order without moving them in m_cells.
    const auto at = [&](qsizetype k) -> Placed& { return m_cells[inOrder ? k : order.at(k)]; };
    sheet.columnCount = lastColumn - firstColumn + 1;
    sheet.firstRow = firstRow;
    // Rows between used ones stay as empty SparseRows.
    sheet.rows.resize(lastRow - firstRow + 1);
    for (qsizetype k = 0; k < m_cells.size(); ++k) {
        if (!steps.next())
            return std::nullopt;
        Placed& p = at(k);
        // A cell given twice keeps its later value, as a writer that repeats one means.
        if (k + 1 < m_cells.size() && at(k + 1).row == p.row && at(k + 1).column == p.column)
            continue;
        // After ordering, the copies of one place are adjacent and only the last is appended, so
        // each row's columns strictly increase.
        sheet.rows[p.row - firstRow].append({p.column - firstColumn, std::move(p.cell)});
    }
    // The cells were moved into the sheet; clearing leaves the builder empty, so a later build()
    // gives an empty sheet.
    m_cells.clear();
    return sheet;
}

} // namespace workbook_detail

} // namespace karven
