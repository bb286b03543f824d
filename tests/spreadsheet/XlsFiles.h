#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace karven::test::xls {

// Excel 97-2003 workbooks made record by record, for the cases no spreadsheet program writes on purpose: each
// test says what its file holds. Numbers are little-endian, as in the format.
QByteArray u16(int value);
QByteArray u32(quint32 value);
QByteArray f64(double value);

// One record: its type, its length and its bytes.
QByteArray record(quint16 type, const QByteArray& body);
// A text's letters of one byte (flags 0), after its length of one or two bytes.
QByteArray shortText(const QByteArray& latin1);
QByteArray longText(const QByteArray& latin1);

// Cell records: a LABEL (text in UTF-8, of letters that take one byte in the file), a NUMBER, a LABELSST naming
// a shared string.
QByteArray label(int row, int column, const char* text);
QByteArray number(int row, int column, double value, int xf = 0);
QByteArray labelSst(int row, int column, quint32 index);

// A FORMULA record (of no tokens) with the value it was last computed to: a number, or the 8 bytes given (a text,
// truth value, error or empty text, marked 0xFFFF in the last two).
QByteArray formula(int row, int column, double value);
QByteArray formula(int row, int column, const QByteArray& result);

// The workbook stream of an Excel 97-2003 file: BOF, the globals given, a BOUNDSHEET for each sheet and EOF; then
// each sheet's BOF, its records and EOF.
QByteArray workbookStream(const QByteArray& globals, const QList<QPair<QByteArray, QByteArray>>& sheets);
// The same with one sheet, "Sayfa1".
QByteArray workbookStream(const QByteArray& globals, const QByteArray& sheet);
// The stream of an Excel 5.0/95 workbook ("Book") of one sheet, "Sayfa1": its BOF of another version, the sheet's
// name in bytes. Its texts are bytes in the code page of its CODEPAGE record, after a length (LABEL, STRING).
QByteArray olderWorkbookStream(const QByteArray& globals, const QByteArray& sheet);

// The two forms a list is saved in. Their records are the same but for texts: Excel 97-2003's are letters of one
// or two bytes after a flags byte, Excel 5.0/95's bytes in the workbook's code page (windows-1254 here, as a
// Turkish session saves), after a length of one byte in FORMAT and BOUNDSHEET.
enum class Form { Excel97, Excel95 };

// A LABEL of the text given in UTF-8; where it is longer than the form's records hold (8 224 and 2 080 bytes) its
// rest in CONTINUE records, an Excel 97-2003 continuation starting with the flags again.
QByteArray label(Form form, int row, int column, const char* text, int xf = 0);
// An RSTRING: the same text, then one run of rich text (a font from its second letter on).
QByteArray richText(Form form, int row, int column, const char* text);
// A FORMAT record: a number format of the workbook's own, and an XF record: a cell style showing format id.
QByteArray format(Form form, int id, const char* code);
QByteArray style(Form form, int format);
// A BOOLERR: a truth value (1 or 0) or an error code (0x2A #N/A, 0x07 #DIV/0!).
QByteArray truthValue(int row, int column, bool value);
QByteArray errorValue(int row, int column, int code);
// An RK number as the file stores it, and a MULRK of several side by side: each its style and its RK.
QByteArray rk(int row, int column, quint32 value, int xf = 0);
QByteArray mulRk(int row, int first, const QList<QPair<int, quint32>>& cells);
// RK values: a whole number; a number of two decimals, stored as its hundredths.
quint32 rkWhole(int value);
quint32 rkHundredths(int hundredths);
QByteArray blank(int row, int column);
QByteArray mulBlank(int row, int first, int last);

// A sheet of a workbook: a worksheet, or a chart sheet (kind 2), whose records are a chart's. Names of letters of
// one byte in Excel 97-2003.
struct Sheet
{
    QByteArray name;
    QByteArray records;
    int kind = 0;
};
// The workbook stream in the form given: BOF, a CODEPAGE (1200 or 1254), the globals given, a BOUNDSHEET for each
// sheet and EOF; then each sheet's BOF, its records and EOF. Names are given in UTF-8.
QByteArray streamOf(Form form, const QByteArray& globals, const QList<Sheet>& sheets);
// The usual file: a root whose one child is the stream, "Workbook" or "Book".
QByteArray fileOf(Form form, const QByteArray& stream);

// An OLE2 compound file. Entry 0 is the root storage; left, right and child are entry numbers as the directory
// stores them (NoEntry for none). Streams shorter than 4 096 bytes lie in the root's small-stream area, as
// writers put them.
constexpr quint32 NoEntry = 0xFFFFFFFF;
struct DirectoryEntry
{
    QString name;
    int type = 2; // 1 a storage, 2 a stream, 5 the root
    QByteArray stream;
    quint32 left = NoEntry;
    quint32 right = NoEntry;
    quint32 child = NoEntry;
};
struct CompoundLayout
{
    int sectorShift = 9;              // 512-byte sectors (version 3); 12 for 4 096 (version 4)
    bool allocationTableLast = false; // the allocation table's sector at the file's end, after the streams
};
QByteArray compoundFile(const QList<DirectoryEntry>& entries, const CompoundLayout& layout = {});
// The usual file: a root whose one child is the stream "Workbook".
QByteArray workbookFile(const QByteArray& stream, const CompoundLayout& layout = {});

bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace karven::test::xls
