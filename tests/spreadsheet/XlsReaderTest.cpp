// .xls files are read by karven-xls, a process of its own: what it writes is checked strictly, and whatever
// happens to it (a crash, a limit, a hang, a cancel) is a Turkish refusal, never the end of the program.
#include "support/ChildProcesses.h"

#include "spreadsheet/XlsReaderProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>

#include <gtest/gtest.h>

namespace karven {
namespace {

using workbook_detail::parseXlsOutput;
using workbook_detail::XlsOutputParser;
using workbook_detail::XlsReaderLaunch;
using State = XlsOutputParser::State;
using Status = WorkbookRead::Status;

const QString Damaged = QStringLiteral("Dosya bozuk ya da bu sürümde okunamıyor.");
const QString TooLong = QStringLiteral("Dosyanın okunması çok uzun sürdü: dosya bozuk ya da bu sürümde okunamıyor.");

QString installedWrongly(const QString& program = QStringLiteral("/bin/sh"))
{
    return QStringLiteral("Excel 97-2003 dosyalarının okuyucusu (%1) çalıştırılamadı: program eksik ya da yanlış "
                          "kurulmuş.")
        .arg(program);
}

QString fixture(const char* name)
{
    return QStringLiteral(KARVEN_SHEET_FIXTURES "/") + QString::fromUtf8(name);
}

QString unreadable(const QString& file, const QString& cause)
{
    return QStringLiteral("Excel dosyası okunamadı:\n%1\n%2").arg(QDir::toNativeSeparators(file), cause);
}

// A reader's whole output for a workbook of two sheets, "Notlar" and "Sayfa1", the second of three rows and two
// columns: "Ad" and -7 in the first row, 12.5 in the last.
const QByteArray Good = "KARVEN-XLS 2\n"
                        "sheets 2\n"
                        "6 Notlar\n"
                        "6 Sayfa1\n"
                        "sheet 1 3 2\n"
                        "0 0 t 2 Ad\n"
                        "0 1 i 2 -7\n"
                        "2 1 d 16 4029000000000000\n"
                        "end 3\n";

QByteArray replaced(const char* before, const char* after)
{
    QByteArray output = Good;
    const qsizetype at = output.indexOf(before);
    EXPECT_GE(at, 0) << before;
    return output.replace(at, qsizetype(qstrlen(before)), after);
}

TEST(XlsOutput, AWholeOutputGivesTheSheetInPiecesOfAnySize)
{
    const QList<SheetRow> expected = {
        {SheetCell::text(QStringLiteral("Ad")), SheetCell::number(QStringLiteral("-7"))},
        {SheetCell(), SheetCell()},
        {SheetCell(), SheetCell::number(12.5)},
    };
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), Good.size()}) {
        XlsOutputParser parser(QStringLiteral("sayfa1"));
        for (qsizetype at = 0; at < Good.size(); at += piece)
            ASSERT_NE(parser.add(QByteArrayView(Good).sliced(at, std::min(piece, Good.size() - at))), State::Malformed)
                << piece << " " << at;
        EXPECT_EQ(parser.finish(), State::Done) << piece;
        WorkbookRead read;
        parser.take(read);
        EXPECT_EQ(read.status, Status::Read);
        EXPECT_EQ(read.sheetNames, QStringList({QStringLiteral("Notlar"), QStringLiteral("Sayfa1")}));
        EXPECT_EQ(read.sheet.name, QStringLiteral("Sayfa1"));
        EXPECT_EQ(read.sheet.denseRows(), expected) << piece;
    }
}

TEST(XlsOutput, WhatAReaderMaySayBesidesTheCells)
{
    const QString text = QStringLiteral("Kağıt \"Çift\"\nsatır");
    const QByteArray bytes = text.toUtf8();
    const struct
    {
        const char* what;
        QByteArray output;
        Status status;
        QString error;
        QStringList names;
    } cases[] = {
        {"memory",
         "KARVEN-XLS 2\nerror memory\n",
         Status::Unreadable,
         QStringLiteral("Dosya okunurken çok bellek istedi: dosya bozuk ya da bu sürümde okunamıyor."),
         {}},
        {"password",
         "KARVEN-XLS 2\nerror password\n",
         Status::Unreadable,
         QStringLiteral("Dosya parola ile korunuyor."),
         {}},
        {"not an .xls",
         "KARVEN-XLS 2\nerror notxls\n",
         Status::Unreadable,
         QStringLiteral("Dosya bir .xls çalışma kitabı değil."),
         {}},
        {"a cell the library could not read",
         "KARVEN-XLS 2\nsheets 1\n6 Sayfa1\nsheet 0 1 1\nerror damaged\n",
         Status::Unreadable,
         Damaged,
         {QStringLiteral("Sayfa1")}},
        {"no sheet of the name",
         "KARVEN-XLS 2\nsheets 1\n6 Notlar\nnosheet\n",
         Status::NoSheet,
         {},
         {QStringLiteral("Notlar")}},
        {"no sheets at all", "KARVEN-XLS 2\nsheets 0\nnosheet\n", Status::NoSheet, {}, {}},
        {"an empty sheet, named in capitals",
         "KARVEN-XLS 2\nsheets 1\n6 SAYFA1\nsheet 0 0 0\nend 0\n",
         Status::Read,
         {},
         {QStringLiteral("SAYFA1")}},
        {"text with a line break, counted in bytes",
         "KARVEN-XLS 2\nsheets 1\n6 Sayfa1\nsheet 0 1 1\n0 0 t " + QByteArray::number(bytes.size()) + " " + bytes +
             "\nend 1\n",
         Status::Read,
         {},
         {QStringLiteral("Sayfa1")}},
    };
    for (const auto& c : cases) {
        WorkbookRead read;
        EXPECT_EQ(parseXlsOutput(c.output, QStringLiteral("Sayfa1"), read), State::Done) << c.what;
        EXPECT_EQ(read.status, c.status) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
        EXPECT_EQ(read.sheetNames, c.names) << c.what;
    }
    WorkbookRead read;
    parseXlsOutput(cases[7].output, QStringLiteral("Sayfa1"), read);
    EXPECT_EQ(read.sheet.cell(0, 0), SheetCell::text(text));

    // A date as the workbook shows it, truth values, an error value and one that could not be read.
    WorkbookRead kinds;
    ASSERT_EQ(parseXlsOutput("KARVEN-XLS 2\nsheets 1\n6 Sayfa1\nsheet 0 1 5\n0 0 a 10 01.05.2026\n0 1 b 1 1\n"
                             "0 2 b 1 0\n0 3 e 7 #DIV/0!\n0 4 e 0 \nend 5\n",
                             QStringLiteral("Sayfa1"), kinds),
              State::Done);
    EXPECT_EQ(kinds.sheet.denseRows(), QList<SheetRow>({{{SheetCell::Type::Date, QStringLiteral("01.05.2026")},
                                                         {SheetCell::Type::Boolean, QStringLiteral("1")},
                                                         {SheetCell::Type::Boolean, QStringLiteral("0")},
                                                         {SheetCell::Type::Error, QStringLiteral("#DIV/0!")},
                                                         {SheetCell::Type::Error, QString()}}}));
}

// Anything but the reader's own form is the output of a damaged or dying reader: refused, nothing kept.
TEST(XlsOutput, AnythingElseIsRefused)
{
    QByteArray swapped = Good;
    swapped.replace("0 0 t 2 Ad\n0 1 i 2 -7\n", "0 1 i 2 -7\n0 0 t 2 Ad\n");
    const struct
    {
        const char* what;
        QByteArray output;
    } cases[] = {
        {"nothing", ""},
        {"another first line", replaced("KARVEN-XLS 2", "KARVEN-XLS 0")},
        {"no first line", Good.sliced(Good.indexOf('\n') + 1)},
        {"lines ended by CR LF", QByteArray(Good).replace("\n", "\r\n")},
        {"more sheets counted than named", replaced("sheets 2", "sheets 3")},
        {"fewer sheets counted than named", replaced("sheets 2", "sheets 1")},
        {"a name shorter than its length", replaced("6 Notlar", "7 Notlar")},
        {"a name longer than its length", replaced("6 Notlar", "5 Notlar")},
        {"a length with a leading zero", replaced("6 Notlar", "06 Notlar")},
        {"a name not in UTF-8", replaced("6 Notlar", "6 Not\xC3\x28r")},
        {"another sheet chosen than the one of the name", replaced("sheet 1 3 2", "sheet 0 3 2")},
        {"a chosen sheet that is not there", replaced("sheet 1 3 2", "sheet 2 3 2")},
        {"no sheet said while one has the name", "KARVEN-XLS 2\nsheets 2\n6 Notlar\n6 Sayfa1\nnosheet\n"},
        {"more rows than an .xls sheet has", replaced("sheet 1 3 2", "sheet 1 65537 2")},
        {"more columns than an .xls sheet has", replaced("sheet 1 3 2", "sheet 1 3 257")},
        {"a row beyond the sheet's size", replaced("2 1 d", "3 1 d")},
        {"a column beyond the sheet's size", replaced("2 1 d", "2 2 d")},
        {"a negative row", replaced("0 1 i", "-1 1 i")},
        // 2^64 + 2: counted in 64 bits it wraps to row 2.
        {"a row of 20 digits", replaced("2 1 d", "18446744073709551618 1 d")},
        {"a column of 20 digits", replaced("2 1 d", "2 18446744073709551617 d")},
        {"rows of 20 digits", replaced("sheet 1 3 2", "sheet 1 18446744073709551619 2")},
        {"cells out of order", swapped},
        {"a cell twice", replaced("0 1 i 2 -7\n", "0 1 i 2 -7\n0 1 i 2 -7\n").replace("end 3", "end 4")},
        {"a text shorter than its length", replaced("0 0 t 2 Ad", "0 0 t 3 Ad")},
        {"a text longer than its length", replaced("0 0 t 2 Ad", "0 0 t 1 Ad")},
        {"a text longer than a cell holds", replaced("0 0 t 2 Ad", "0 0 t 98302 Ad")},
        {"a text not in UTF-8", replaced("0 0 t 2 Ad", "0 0 t 2 \xC3\x28")},
        {"a text in overlong UTF-8", replaced("0 0 t 2 Ad", "0 0 t 2 \xC0\xAF")},
        {"a text with a lone surrogate", replaced("0 0 t 2 Ad", "0 0 t 3 \xED\xA0\x80")},
        {"a text beyond U+10FFFF", replaced("0 0 t 2 Ad", "0 0 t 4 \xF4\x90\x80\x80")},
        {"a text that ends inside a letter", replaced("0 0 t 2 Ad", "0 0 t 3 A\xE2\x82")},
        {"an unknown kind", replaced("0 0 t 2 Ad", "0 0 x 2 Ad")},
        {"an empty date", replaced("0 0 t 2 Ad", "0 0 a 0 ")},
        {"a truth value neither 1 nor 0", replaced("0 0 t 2 Ad", "0 0 b 2 Ad")},
        {"an error value longer than any", replaced("0 0 t 2 Ad", "0 0 e 9 #DIV/0!!!")},
        {"two spaces", replaced("0 0 t 2 Ad", "0  0 t 2 Ad")},
        {"an integer beyond an int", replaced("0 1 i 2 -7", "0 1 i 10 2147483648")},
        {"minus zero", replaced("0 1 i 2 -7", "0 1 i 2 -0")},
        {"an integer with a leading zero", replaced("0 1 i 2 -7", "0 1 i 2 07")},
        {"a double of 15 digits", replaced("d 16 4029000000000000", "d 15 402900000000000")},
        {"a double in capitals", replaced("4029000000000000", "402900000000000A")},
        {"fewer cells counted than written", replaced("end 3", "end 2")},
        {"more cells counted than written", replaced("end 3", "end 4")},
        {"anything after the end", Good + "0 0 t 1 x\n"},
        {"anything after an error", "KARVEN-XLS 2\nerror memory\nsheets 0\n"},
        {"an unknown cause", "KARVEN-XLS 2\nerror nope\n"},
        {"an endless first line", QByteArray(100000, 'K')},
        {"an endless line among the cells", Good.left(Good.indexOf("0 0 t")) + QByteArray(100000, '1')},
    };
    for (const auto& c : cases) {
        WorkbookRead read;
        EXPECT_EQ(parseXlsOutput(c.output, QStringLiteral("Sayfa1"), read), State::Malformed) << c.what;
        EXPECT_EQ(read.status, Status::Unreadable) << c.what;
        EXPECT_EQ(read.error, Damaged) << c.what;
        EXPECT_TRUE(read.sheet.rows.isEmpty()) << c.what;
    }
    // An output cut anywhere is never a shorter sheet.
    for (qsizetype size = 0; size < Good.size(); ++size) {
        WorkbookRead read;
        EXPECT_EQ(parseXlsOutput(Good.first(size), QStringLiteral("Sayfa1"), read), State::Malformed) << size;
        EXPECT_EQ(read.status, Status::Unreadable) << size;
    }
}

// A text or a sheet name may begin with U+FEFF: a letter of its own, kept, not a byte order mark to drop.
TEST(XlsOutput, ATextBeginningWithAByteOrderMarkIsKept)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray output =
        "KARVEN-XLS 2\nsheets 2\n9 " + bom + "Notlar\n6 Sayfa1\nsheet 1 1 1\n0 0 t 5 " + bom + "Ad\nend 1\n";
    WorkbookRead read;
    EXPECT_EQ(parseXlsOutput(output, QStringLiteral("Sayfa1"), read), State::Done);
    ASSERT_EQ(read.status, Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheetNames, QStringList({QChar(0xFEFF) + QStringLiteral("Notlar"), QStringLiteral("Sayfa1")}));
    EXPECT_EQ(read.sheet.cell(0, 0), SheetCell::text(QChar(0xFEFF) + QStringLiteral("Ad")));
}

// The sheet limits apply as to .xlsx; and well-formed lines without end cannot fill the program's memory.
TEST(XlsOutput, TheLimitsHoldWhileTheOutputComes)
{
    const auto cells = [](int first, int last, const char* text) {
        QByteArray lines;
        for (int cell = first; cell < last; ++cell)
            lines += QByteArray::number(cell / 256) + ' ' + QByteArray::number(cell % 256) + " t " +
                     QByteArray::number(qstrlen(text)) + ' ' + text + '\n';
        return lines;
    };
    const QByteArray head = "KARVEN-XLS 2\nsheets 1\n6 Sayfa1\nsheet 0 65536 256\n";

    XlsOutputParser filled(QStringLiteral("Sayfa1"));
    filled.add(head);
    for (int cell = 0; cell < sheetLimits::MaxCells; cell += 100000)
        ASSERT_EQ(filled.add(cells(cell, cell + 100000, "x")), State::Reading) << cell;
    EXPECT_EQ(filled.add(cells(sheetLimits::MaxCells, sheetLimits::MaxCells + 1, "x")), State::TooLarge);
    WorkbookRead tooLarge;
    filled.take(tooLarge);
    EXPECT_EQ(tooLarge.status, Status::TooLarge);
    EXPECT_TRUE(tooLarge.sheet.rows.isEmpty());

    // Long texts fill the output long before the cells run out: past its cap the output is refused.
    const QByteArray text = QString(int(workbook_detail::XlsMaxTextBytes / 2), QChar(0xE7)).toUtf8(); // "ç"
    XlsOutputParser endless(QStringLiteral("Sayfa1"));
    qint64 written = endless.add(head) == State::Reading ? head.size() : -1;
    ASSERT_GT(written, 0);
    for (int cell = 0; written <= workbook_detail::XlsOutputLimit; ++cell) {
        const QByteArray line = QByteArray::number(cell / 256) + ' ' + QByteArray::number(cell % 256) + " t " +
                                QByteArray::number(text.size()) + ' ' + text + '\n';
        written += line.size();
        ASSERT_EQ(endless.add(line), written > workbook_detail::XlsOutputLimit ? State::Malformed : State::Reading)
            << written;
    }
}

class XlsReaderTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        workbook_detail::setXlsReaderLaunch(std::nullopt);
        EXPECT_TRUE(test::childProcesses().isEmpty()) << "a reader was left behind";
    }
};

// The files the .xls library crashes on, loops on or reads past its buffer on: each is refused with its cause,
// and this test program, which the library used to end, goes on.
TEST_F(XlsReaderTest, DamagedFilesAreRefusedInTurkish)
{
    // Built with AddressSanitizer (tools/sanitize.sh), the reader is stopped at the over-read itself.
    const struct
    {
        const char* file;
        QStringList causes;
    } cases[] = {
        {"damaged/xls-bad-free.xls", {Damaged}},
        {"damaged/xls-iconv-overread.xls",
         {QStringLiteral("Dosyanın karakter kümesi okunamadı: dosya bozuk ya da bu sürümde okunamıyor."), Damaged}},
        {"damaged/xls-endless-alloc.xls",
         {QStringLiteral("Dosya okunurken çok bellek istedi: dosya bozuk ya da bu sürümde okunamıyor."), Damaged}},
    };
    for (const auto& c : cases) {
        QElapsedTimer clock;
        clock.start();
        const WorkbookRead read = readWorkbookSheet(fixture(c.file), QStringLiteral("Sayfa1"));
        EXPECT_EQ(read.status, Status::Unreadable) << c.file;
        const bool known = std::any_of(c.causes.begin(), c.causes.end(), [&](const QString& cause) {
            return read.error == unreadable(fixture(c.file), cause);
        });
        EXPECT_TRUE(known) << c.file << ": " << read.error.toStdString();
        EXPECT_TRUE(read.sheet.rows.isEmpty()) << c.file;
        RecordProperty(c.file, int(clock.elapsed()));
        EXPECT_TRUE(test::childProcesses().isEmpty()) << c.file;
    }
}

// Whatever becomes of the reader, the read says so and leaves no process behind. Stand-ins for the reader, run
// by the shell with the file and the sheet name as $1 and $2.
TEST_F(XlsReaderTest, AReaderThatFailsIsRefused)
{
    const QString file = fixture("urunler-libreoffice.xls");
    const struct
    {
        const char* what;
        const char* script;
        int timeLimitMs;
        Status status;
        QString error;
    } cases[] = {
        {"a whole output", "printf 'KARVEN-XLS 2\\nsheets 1\\n6 Notlar\\nnosheet\\n'", 60000, Status::NoSheet,
         QStringLiteral("Excel dosyasında \"Sayfa1\" adlı sayfa bulunamadı:\n%1").arg(QDir::toNativeSeparators(file))},
        {"killed by a signal", "kill -SEGV $$", 60000, Status::Unreadable, unreadable(file, Damaged)},
        {"killed by a signal after a whole output", "printf 'KARVEN-XLS 2\\nsheets 0\\nnosheet\\n'; kill -SEGV $$",
         60000, Status::Unreadable, unreadable(file, Damaged)},
        {"aborted after a part", "printf 'KARVEN-XLS 2\\nsheets 1\\n'; kill -ABRT $$", 60000, Status::Unreadable,
         unreadable(file, Damaged)},
        {"a whole output and a failure", "printf 'KARVEN-XLS 2\\nsheets 0\\nnosheet\\n'; exit 1", 60000,
         Status::Unreadable, unreadable(file, Damaged)},
        {"nothing", "exit 0", 60000, Status::Unreadable, unreadable(file, Damaged)},
        {"another output", "echo \"$1\"", 60000, Status::Unreadable, unreadable(file, Damaged)},
        {"out of processor time", "exit 3", 60000, Status::Unreadable, unreadable(file, TooLong)},
        {"out of time", "exec sleep 60", 300, Status::Unreadable, unreadable(file, TooLong)},
        {"out of time after its output", "printf 'KARVEN-XLS 2\\nsheets 0\\nnosheet\\n'; exec sleep 60", 300,
         Status::Unreadable, unreadable(file, TooLong)},
        // A reader that cannot run (a library missing) or of another build says nothing of the file.
        {"not able to run", "exit 127", 60000, Status::Unreadable, unreadable(file, installedWrongly())},
        {"not allowed to run", "exit 126", 60000, Status::Unreadable, unreadable(file, installedWrongly())},
        {"another version", "printf 'KARVEN-XLS 0\\nsheets 0\\nnosheet\\n'", 60000, Status::Unreadable,
         unreadable(file, installedWrongly())},
        // Told by its first line: a read that waited for more would end at its time limit, out of time.
        {"another version, still running", "printf 'KARVEN-XLS 21\\n'; exec sleep 600", 60000, Status::Unreadable,
         unreadable(file, installedWrongly())},
        {"the same code after some output", "printf 'KARVEN-XLS 2\\n'; exit 127", 60000, Status::Unreadable,
         unreadable(file, Damaged)},
    };
    for (const auto& c : cases) {
        workbook_detail::setXlsReaderLaunch(
            XlsReaderLaunch{QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QString::fromLatin1(c.script), QStringLiteral("xls")},
                            c.timeLimitMs});
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        EXPECT_EQ(read.status, c.status) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
        EXPECT_TRUE(read.sheet.rows.isEmpty()) << c.what;
        EXPECT_TRUE(test::childProcesses().isEmpty()) << c.what;
    }

    const QString missing = QDir::current().absoluteFilePath(QStringLiteral("karven-xls-yok"));
    workbook_detail::setXlsReaderLaunch(XlsReaderLaunch{missing, {}, 60000});
    const WorkbookRead notThere = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    EXPECT_EQ(notThere.status, Status::Unreadable);
    EXPECT_EQ(notThere.error,
              unreadable(file, QStringLiteral("Excel 97-2003 dosyalarının okuyucusu (%1) başlatılamadı: program "
                                              "eksik kurulmuş.")
                                   .arg(missing)));
}

// A caller that stops the read (the import's "İptal") ends the reader at once, even one that would go on for
// many seconds more (a stand-in that sleeps, as the .xls library once allocated on a damaged file).
TEST_F(XlsReaderTest, ACancelledReadEndsItsReader)
{
    workbook_detail::setXlsReaderLaunch(XlsReaderLaunch{
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 60"), QStringLiteral("xls")}});
    int polls = 0;
    const WorkbookRead read = readWorkbookSheet(fixture("damaged/xls-endless-alloc.xls"), QStringLiteral("Sayfa1"),
                                                [&] { return ++polls < 10; });
    EXPECT_EQ(read.status, Status::Cancelled);
    EXPECT_EQ(polls, 10);
    EXPECT_EQ(read.error, QStringLiteral("Excel dosyasının okunması iptal edildi:\n%1")
                              .arg(QDir::toNativeSeparators(fixture("damaged/xls-endless-alloc.xls"))));
    EXPECT_TRUE(read.sheet.rows.isEmpty());
    EXPECT_TRUE(test::childProcesses().isEmpty());
}

// The reader takes every offset and length from the file: a workbook cut short in its header, its sectors' table,
// its streams or the records of its sheet is refused as damaged, never read as a shorter sheet. (Its last sector
// holds only the directory's entries for the document's summary, which no read needs.)
TEST_F(XlsReaderTest, AWorkbookCutShortIsRefusedNeverReadInPart)
{
    QFile source(fixture("formul.xls"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("kesik.xls"));
    for (const qsizetype size :
         {qsizetype(600), qsizetype(2048), qsizetype(4000), whole.size() / 2, whole.size() - 700}) {
        QFile cut(file);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(cut.write(whole.left(size)), size);
        cut.close();
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        EXPECT_EQ(read.status, Status::Unreadable) << size;
        EXPECT_EQ(read.error, unreadable(file, Damaged)) << size;
        EXPECT_TRUE(read.sheet.rows.isEmpty()) << size;
    }
    QFile::remove(file);
}

// A text cell beginning with U+FEFF (valid UTF-8) was refused as a damaged file.
TEST_F(XlsReaderTest, ATextBeginningWithAByteOrderMarkIsRead)
{
    const WorkbookRead read = readWorkbookSheet(fixture("damaged/bom-in-cell.xls"), QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.cell(3, 0), SheetCell::text(QChar(0xFEFF) + QStringLiteral("çecek ŞİŞE 1 L")));
    EXPECT_EQ(read.sheet.cell(4, 0), SheetCell::text(QStringLiteral("Kağıt Havlu \"Çift\"")));
}

// A reader the program ends (a cancel, its time, an output not of its form) is logged as ended by the program; a
// reader that crashes by itself as crashed.
TEST_F(XlsReaderTest, TheLogSaysWhoEndedTheReader)
{
    static QStringList logged;
    const QString file = fixture("urunler-libreoffice.xls");
    const struct
    {
        const char* what;
        const char* script;
        int timeLimitMs;
        bool cancelled;
        QString said;
    } cases[] = {
        {"cancelled", "exec sleep 60", 60000, true, QStringLiteral("program okuyucuyu durdurdu (okuma iptal edildi)")},
        {"out of time", "exec sleep 60", 300, false, QStringLiteral("program okuyucuyu durdurdu (süresi doldu)")},
        {"another output", "echo bozuk; exec sleep 60", 60000, false,
         QStringLiteral("program okuyucuyu durdurdu (çıktısı geçersiz)")},
        {"crashed", "kill -SEGV $$", 60000, false, QStringLiteral(": çöktü")},
    };
    for (const auto& c : cases) {
        workbook_detail::setXlsReaderLaunch(
            XlsReaderLaunch{QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QString::fromLatin1(c.script), QStringLiteral("xls")},
                            c.timeLimitMs});
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; });
        int asked = 0;
        const WorkbookRead read =
            readWorkbookSheet(file, QStringLiteral("Sayfa1"), [&] { return !c.cancelled || ++asked < 3; });
        qInstallMessageHandler(previous);
        EXPECT_EQ(read.status, c.cancelled ? Status::Cancelled : Status::Unreadable) << c.what;
        const QString log = logged.join(u'\n');
        EXPECT_TRUE(log.contains(c.said)) << c.what << ": " << log.toStdString();
        if (!c.said.contains(QStringLiteral("çöktü"))) {
            EXPECT_FALSE(log.contains(QStringLiteral("çöktü"))) << c.what << ": " << log.toStdString();
        }
        EXPECT_TRUE(test::childProcesses().isEmpty()) << c.what;
    }
    workbook_detail::setXlsReaderLaunch(std::nullopt);
}

// A reader whose parent is not the program that started it (the program died before the reader asked to die
// with it) leaves at once, without reading; with its own parent it reads.
TEST_F(XlsReaderTest, AReaderLeftByItsProgramLeavesAtOnce)
{
    const QString reader = workbook_detail::xlsReaderLaunch().program;
    const QString file = fixture("urunler-libreoffice.xls");
    // The shell runs the reader as its child: the shell's id is the right parent, the test's is not.
    const struct
    {
        const char* what;
        QString parent;
        int exitCode;
        bool output;
    } cases[] = {
        {"another parent", QString::number(QCoreApplication::applicationPid()), 4, false},
        {"not a number", QStringLiteral("12x"), 4, false},
        {"its own parent", QStringLiteral("$$"), 0, true},
    };
    for (const auto& c : cases) {
        QProcess shell;
        shell.setProgram(QStringLiteral("/bin/sh"));
        shell.setArguments({QStringLiteral("-c"),
                            QStringLiteral("KARVEN_XLS_PARENT=%1 \"$0\" \"$1\" Sayfa1; exit $?").arg(c.parent), reader,
                            file});
        shell.start();
        ASSERT_TRUE(shell.waitForFinished(60000)) << c.what;
        EXPECT_EQ(shell.exitCode(), c.exitCode) << c.what;
        EXPECT_EQ(shell.readAllStandardOutput().startsWith("KARVEN-XLS 2\n"), c.output) << c.what;
    }
}

} // namespace
} // namespace karven
