// .xls (Excel 97-2003) through karven-xls, a reader process of its own (see XlsReaderProcess.h).
#include "spreadsheet/XlsReaderProcess.h"

#include "platform/QuotedText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace karven::workbook_detail {

namespace {

// Bounds each wait for the reader's output, so a cancel or the time limit is noticed within about
// this long plus one parse.
constexpr int PollMs = 50;
// A reader that ran out of processor time ends with this code (app/xlsreader.cpp).
constexpr int ReaderTimeExit = 3;
// The shell's codes for a program that could not be run (a library missing) or not found.
constexpr int CannotRunExit = 126;
constexpr int NotFoundExit = 127;

// Shared by three paths: the reader's own "damaged" cause, an output the parser could not finish,
// and a reader that ended badly.
const QString Damaged = QStringLiteral("Dosya bozuk ya da bu sürümde okunamıyor.");

QString tooLong()
{
    return QStringLiteral("Dosyanın okunması çok uzun sürdü: dosya bozuk ya da bu sürümde okunamıyor.");
}

// A function-local static, so it is built on first use. setXlsReaderLaunch replaces it, and
// xlsReaderLaunch prefers it over the default program next to the application.
std::optional<XlsReaderLaunch>& launchOverride()
{
    static std::optional<XlsReaderLaunch> launch;
    return launch;
}

// The first n bytes of text, or all of it when shorter.
QByteArrayView leftOf(QByteArrayView text, qsizetype n)
{
    // first() needs n within the size, and the min keeps it there. For example, leftOf("abc", 8)
    // gives "abc".
    return text.first(std::min(n, text.size()));
}

// The N fields of text between single spaces; nothing when it has another number of them.
template <std::size_t N> std::optional<std::array<QByteArrayView, N>> fieldsOf(QByteArrayView text)
{
    // Splits at the first N-1 spaces, and the last field may hold none. Two spaces in a row give
    // an empty field, which number() rejects later. For example, fieldsOf<3>("0 12 5") gives "0",
    // "12", "5", and "0 12" gives nothing.
    std::array<QByteArrayView, N> fields;
    qsizetype start = 0;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const qsizetype space = text.indexOf(' ', start);
        if (space < 0)
            return std::nullopt;
        fields[i] = text.sliced(start, space - start);
        start = space + 1;
    }
    fields[N - 1] = text.sliced(start);
    if (fields[N - 1].contains(' '))
        return std::nullopt;
    return fields;
}

// A decimal without sign or leading zeros, up to limit.
std::optional<qint64> number(QByteArrayView text, qint64 limit)
{
    // Ten digits at most, so the sum cannot overflow qint64 before the limit check. A leading zero
    // is refused, so "0" passes but "07" fails. The limit itself is allowed.
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > limit)
        return std::nullopt;
    return value;
}

// Text that is UTF-8 exactly. A text may begin with U+FEFF, and keeps it: it is a letter of the cell, not a
// byte order mark (the reader decodes the names it matches the same way).
std::optional<QString> utf8(QByteArrayView bytes)
{
    // Bytes below 0x80 mean the same in Latin-1 and UTF-8, so pure ASCII skips the decoder.
    // Stateless decodes each call on its own, and any invalid sequence makes the whole text fail.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Turns one cell's kind letter and payload into a cell, or nothing when the payload breaks that
// kind's form. Every failure here makes the whole output untrusted.
std::optional<SheetCell> cellOf(char kind, QByteArrayView payload)
{
    switch (kind) {
    case 'i': {
        // Integers from -2^31 to 2^31-1. Because number() refuses leading zeros and "-0" is
        // refused here, each value has one spelling. For example, "-2147483648" has magnitude
        // 1<<31, which is exactly the negative limit.
        const bool negative = payload.startsWith('-');
        const std::optional<qint64> magnitude =
            number(negative ? payload.sliced(1) : payload, negative ? qint64(1) << 31 : (qint64(1) << 31) - 1);
        if (!magnitude || (negative && *magnitude == 0))
            return std::nullopt;
        return SheetCell::number(QString::number(negative ? -*magnitude : *magnitude));
    }
    case 'd': {
        // Exactly 16 lowercase hex digits, most significant first, giving the double's bit
        // pattern. For example, "3ff0000000000000" gives 1.0, while uppercase digits fail.
        if (payload.size() != 16)
            return std::nullopt;
        std::uint64_t bits = 0;
        for (const char c : payload) {
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else
                return std::nullopt;
            bits = bits << 4 | std::uint64_t(digit);
        }
        return SheetCell::number(std::bit_cast<double>(bits));
    }
    // A text cell may be empty, unlike a date or error cell.
    case 't':
        if (const std::optional<QString> text = utf8(payload))
            return SheetCell::text(*text);
        return std::nullopt;
    case 'a':
        if (const std::optional<QString> text = utf8(payload); text && !text->isEmpty())
            return SheetCell{SheetCell::Type::Date, *text};
        return std::nullopt;
    case 'b':
        if (payload == "1" || payload == "0")
            return SheetCell{SheetCell::Type::Boolean, QString::fromLatin1(payload)};
        return std::nullopt;
    case 'e':
        // An error text longer than 8 UTF-16 units is refused.
        if (const std::optional<QString> text = utf8(payload); text && text->size() <= 8)
            return SheetCell{SheetCell::Type::Error, *text};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QString readerError(QByteArrayView cause)
{
    // Maps the reader's cause words to messages. An unknown word gives an empty string, which
    // step() treats as a failed line, so the output counts as malformed rather than showing a
    // blank message.
    if (cause == "memory")
        return QStringLiteral("Dosya okunurken çok bellek istedi: dosya bozuk ya da bu sürümde okunamıyor.");
    if (cause == "notxls")
        return QStringLiteral("Dosya bir .xls çalışma kitabı değil.");
    if (cause == "password")
        return QStringLiteral("Dosya parola ile korunuyor.");
    if (cause == "charset")
        return QStringLiteral("Dosyanın karakter kümesi okunamadı: dosya bozuk ya da bu sürümde okunamıyor.");
    if (cause == "damaged")
        return Damaged;
    return QString();
}

// Ends a reader still running, and says in the log why the program ended it: its end is no crash of its own.
// Whether it was running.
bool endReader(QProcess& reader, const QString& path, const char* why)
{
    // Waits without limit after the kill, so the exit status and code that readXls reads
    // afterwards belong to the ended process. The return value lets the caller skip a second log
    // line.
    if (reader.state() == QProcess::NotRunning)
        return false;
    reader.kill();
    reader.waitForFinished(-1);
    qWarning("Excel okuyucusu %s: program okuyucuyu durdurdu (%s)", qPrintable(quotedPath(path)), why);
    return true;
}

QString installedWrongly(const QString& program)
{
    return QStringLiteral("Excel 97-2003 dosyalarının okuyucusu (%1) çalıştırılamadı: program eksik ya da yanlış "
                          "kurulmuş.")
        .arg(quotedPath(program));
}

} // namespace

XlsOutputParser::XlsOutputParser(QString sheetName) : m_sheetName(std::move(sheetName)) {}

// The state becomes final: add() returns it at once from then on, and the pending bytes are
// dropped.
XlsOutputParser::State XlsOutputParser::fail(State state)
{
    m_state = state;
    m_pending.clear();
    m_at = 0;
    return m_state;
}

XlsOutputParser::State XlsOutputParser::add(QByteArrayView piece)
{
    // Only Reading and Done take more input, and every other state is final.
    if (m_state != State::Reading && m_state != State::Done)
        return m_state;
    // Empty reads change nothing, so readXls can keep feeding a parser that is already Done while
    // the reader exits.
    if (piece.isEmpty())
        return m_state;
    m_total += piece.size();
    // Any byte arriving after Done, or output past XlsOutputLimit in total, makes the output
    // malformed.
    if (m_state == State::Done || m_total > XlsOutputLimit)
        return fail(State::Malformed);
    m_pending.append(piece);
    // Parses line by line until a line is incomplete. A failed step turns into Malformed, unless
    // the step already set a final state such as TooLarge.
    while (m_state == State::Reading) {
        const Step taken = step();
        if (taken == Step::NeedMore)
            break;
        if (taken == Step::Failed)
            return m_state == State::Reading ? fail(State::Malformed) : m_state;
    }
    // Bytes left over after the final line, in the same piece, also count as malformed.
    if (m_state == State::Done && m_at != m_pending.size())
        return fail(State::Malformed);
    // What was parsed goes; the rest waits for the next piece.
    m_pending.remove(0, m_at);
    m_at = 0;
    return m_state;
}

XlsOutputParser::State XlsOutputParser::finish()
{
    // Output that stopped partway through is malformed.
    if (m_state == State::Reading)
        return fail(State::Malformed);
    return m_state;
}

// The next line, when it is whole and at most longest bytes; an empty view for a longer one.
std::optional<QByteArrayView> XlsOutputParser::line(qsizetype longest)
{
    // Searches only longest+1 bytes, so a line of exactly longest bytes plus its newline is still
    // found. For example, with longest 40, 41 bytes without a newline give the empty view, while
    // 30 bytes give nothing yet. The empty view matches no expected word, so step() fails on it.
    const QByteArrayView rest = QByteArrayView(m_pending).sliced(m_at);
    const qsizetype end = leftOf(rest, longest + 1).indexOf('\n');
    if (end < 0)
        return rest.size() > longest ? std::optional<QByteArrayView>(QByteArrayView()) : std::nullopt;
    m_at += end + 1;
    return rest.first(end);
}

XlsOutputParser::Step XlsOutputParser::step()
{
    const QByteArrayView rest = QByteArrayView(m_pending).sliced(m_at);
    if (rest.isEmpty())
        return Step::NeedMore;
    // Names and cells begin with a digit; every other line with a word.
    const bool word = rest.front() < '0' || rest.front() > '9';
    if (m_expect == Expect::Names && !word)
        return nameLine();
    if (m_expect == Expect::Cells && !word)
        return cellLine();

    const std::optional<QByteArrayView> text = line(40);
    if (!text)
        return Step::NeedMore;
    // An error line ends the output at any point after the first line. Its known cause becomes the
    // message for take().
    if (m_expect != Expect::Magic && text->startsWith("error ")) {
        m_error = readerError(text->sliced(6));
        if (m_error.isEmpty())
            return Step::Failed;
        m_expect = Expect::Nothing;
        m_state = State::Done;
        return Step::Taken;
    }
    switch (m_expect) {
    case Expect::Magic:
        if (*text != "KARVEN-XLS 2") {
            // A different version marker is remembered, so readXls reports a wrongly installed
            // reader rather than a damaged file.
            m_otherVersion = text->startsWith("KARVEN-XLS ");
            return Step::Failed;
        }
        m_expect = Expect::SheetCount;
        return Step::Taken;
    case Expect::SheetCount: {
        if (!text->startsWith("sheets "))
            return Step::Failed;
        const std::optional<qint64> count = number(text->sliced(7), 0xFFFF);
        if (!count)
            return Step::Failed;
        m_sheetCount = *count;
        // With no sheets, the names are skipped and the sheet choice follows directly.
        m_expect = m_sheetCount > 0 ? Expect::Names : Expect::Choice;
        return Step::Taken;
    }
    case Expect::Choice:
        return afterNames(*text);
    case Expect::Cells: {
        if (!text->startsWith("end "))
            return Step::Failed;
        // The closing count must equal the number of cell lines accepted.
        const std::optional<qint64> count = number(text->sliced(4), XlsMaxRows * XlsMaxColumns);
        if (!count || *count != m_cells)
            return Step::Failed;
        m_expect = Expect::Nothing;
        m_state = State::Done;
        return Step::Taken;
    }
    default:
        return Step::Failed;
    }
}

// "<length> <name>\n": the length first, then the bytes it names.
XlsOutputParser::Step XlsOutputParser::nameLine()
{
    // For example, "5 Sayfa\n" has its space at 1 and a length of 5, so it needs 1+1+5+1 = 8
    // bytes, with the newline at 7. The name bytes between are taken as they are, and must only be
    // valid UTF-8.
    const QByteArrayView rest = QByteArrayView(m_pending).sliced(m_at);
    const qsizetype space = leftOf(rest, 8).indexOf(' ');
    if (space < 0)
        return rest.size() >= 8 ? Step::Failed : Step::NeedMore;
    // The length must be found within 8 bytes and may be at most 3*255. The position moves only
    // once the whole name is there, so NeedMore re-reads the line later.
    const std::optional<qint64> length = number(rest.first(space), 3 * 255);
    if (!length)
        return Step::Failed;
    if (rest.size() < space + 1 + *length + 1)
        return Step::NeedMore;
    if (rest.at(space + 1 + *length) != '\n')
        return Step::Failed;
    const std::optional<QString> name = utf8(rest.sliced(space + 1, *length));
    if (!name)
        return Step::Failed;
    m_names << *name;
    m_at += space + 1 + *length + 1;
    if (m_names.size() == m_sheetCount)
        m_expect = Expect::Choice;
    return Step::Taken;
}

XlsOutputParser::Step XlsOutputParser::afterNames(QByteArrayView text)
{
    // The program's own choice: the first sheet whose name matches sheetName, ignoring case. The
    // reader's reply must agree with it.
    int first = -1;
    for (qsizetype i = 0; i < m_names.size() && first < 0; ++i) {
        if (m_names.at(i).compare(m_sheetName, Qt::CaseInsensitive) == 0)
            first = int(i);
    }
    if (text == "nosheet") {
        // The reader matches names as the program does; a sheet it missed is an output not to trust.
        if (first >= 0)
            return Step::Failed;
        m_noSheet = true;
        m_expect = Expect::Nothing;
        m_state = State::Done;
        return Step::Taken;
    }
    if (!text.startsWith("sheet "))
        return Step::Failed;
    const std::optional<std::array<QByteArrayView, 3>> fields = fieldsOf<3>(text.sliced(6));
    if (!fields)
        return Step::Failed;
    const std::optional<qint64> index = number(fields->at(0), 0xFFFF);
    // A value that does not parse becomes -1 and fails the check below. A size of zero is
    // accepted, but then no cell line can fit it.
    m_rows = number(fields->at(1), XlsMaxRows).value_or(-1);
    m_columns = number(fields->at(2), XlsMaxColumns).value_or(-1);
    if (!index || *index != first || m_rows < 0 || m_columns < 0)
        return Step::Failed;
    m_chosen = int(*index);
    m_expect = Expect::Cells;
    return Step::Taken;
}

XlsOutputParser::Step XlsOutputParser::cellLine()
{
    // "<row> <column> <kind> <length> ", then the text and "\n".
    const QByteArrayView rest = QByteArrayView(m_pending).sliced(m_at);
    constexpr qsizetype LongestHead = 32;
    qsizetype head = 0;
    // Scans past the fourth space within LongestHead+1 bytes. head ends just after that space, so
    // the first head-1 bytes hold exactly three spaces and fieldsOf<4> always succeeds.
    for (int spaces = 0; spaces < 4; ++head) {
        if (head >= rest.size())
            return rest.size() > LongestHead ? Step::Failed : Step::NeedMore;
        if (head > LongestHead)
            return Step::Failed;
        if (rest.at(head) == ' ')
            ++spaces;
    }
    const std::array<QByteArrayView, 4> fields = fieldsOf<4>(rest.first(head - 1)).value();
    const std::optional<qint64> row = number(fields[0], XlsMaxRows - 1);
    const std::optional<qint64> column = number(fields[1], XlsMaxColumns - 1);
    const std::optional<qint64> length = number(fields[3], XlsMaxTextBytes);
    // The kind must be a single letter, and the cell must lie within the size the sheet line
    // declared.
    if (!row || !column || !length || fields[2].size() != 1 || *row >= m_rows || *column >= m_columns)
        return Step::Failed;
    // The row-major position must rise strictly, so cells come in order and never twice. For
    // example, with 4 columns, cell (1,2) is at 6, and a later (0,3) at 3 fails.
    const qint64 place = *row * m_columns + *column;
    if (place <= m_lastCell)
        return Step::Failed;
    if (rest.size() < head + *length + 1)
        return Step::NeedMore;
    if (rest.at(head + *length) != '\n')
        return Step::Failed;
    std::optional<SheetCell> cell = cellOf(fields[2].front(), rest.sliced(head, *length));
    if (!cell)
        return Step::Failed;
    // The position moves only after the whole text and its newline have arrived, so on NeedMore
    // the head is parsed again next time.
    m_at += head + *length + 1;
    m_lastCell = place;
    ++m_cells;
    if (!m_builder.set(int(*row), int(*column), std::move(*cell))) {
        // Sets the final TooLarge state before returning Failed, so add() keeps TooLarge instead
        // of Malformed.
        fail(State::TooLarge);
        return Step::Failed;
    }
    return Step::Taken;
}

void XlsOutputParser::take(WorkbookRead& result)
{
    // The sheet names are handed over even when the read failed.
    result.sheetNames = m_names;
    if (m_state != State::Done) {
        result.status = m_state == State::TooLarge ? WorkbookRead::Status::TooLarge : WorkbookRead::Status::Unreadable;
        // TooLarge leaves the message empty, and an unfinished output reads as damaged.
        result.error = m_state == State::TooLarge ? QString() : Damaged;
        return;
    }
    if (!m_error.isEmpty()) {
        result.status = WorkbookRead::Status::Unreadable;
        result.error = m_error;
    } else if (m_noSheet) {
        result.status = WorkbookRead::Status::NoSheet;
    } else {
        // The sheet takes the name the file gives it, not the name asked for.
        result.sheet = m_builder.build(m_names.at(m_chosen));
        result.status = WorkbookRead::Status::Read;
        result.error.clear();
    }
}

XlsOutputParser::State parseXlsOutput(QByteArrayView output, const QString& sheetName, WorkbookRead& result)
{
    // Parses an output that is already whole. finish() turns one that stopped early into
    // Malformed.
    XlsOutputParser parser(sheetName);
    parser.add(output);
    const XlsOutputParser::State state = parser.finish();
    parser.take(result);
    return state;
}

XlsReaderLaunch xlsReaderLaunch()
{
    if (launchOverride())
        return *launchOverride();
    // The default is karven-xls in the application's own folder, with no extra arguments.
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/karven-xls"), {}};
}

void setXlsReaderLaunch(std::optional<XlsReaderLaunch> launch)
{
    launchOverride() = std::move(launch);
}

void readXls(const QString& path, const QString& sheetName, WorkbookRead& result, const KeepGoing& keepGoing)
{
    const XlsReaderLaunch launch = xlsReaderLaunch();
    QProcess reader;
    reader.setProgram(launch.program);
    // The launch's own arguments come first, then the file path and the sheet name.
    reader.setArguments(launch.arguments + QStringList{path, sheetName});
    // The reader gets no input it could wait on.
    reader.setStandardInputFile(QProcess::nullDevice());
    // Its messages (none unless it fails) go to the program's own log.
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The reader leaves at once when it finds another parent than this (see app/xlsreader.cpp).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Passes this program's process id, which the reader checks against its parent.
    environment.insert(XlsReaderParentVariable, QString::number(QCoreApplication::applicationPid()));
    reader.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    reader.start(QIODevice::ReadOnly);
    if (!reader.waitForStarted(-1)) {
        qWarning("Excel okuyucusu başlatılamadı: %s: %s", qPrintable(launch.program), qPrintable(reader.errorString()));
        result.error = QStringLiteral("Excel 97-2003 dosyalarının okuyucusu (%1) başlatılamadı: program eksik "
                                      "kurulmuş.")
                           .arg(quotedPath(launch.program));
        return;
    }

    XlsOutputParser parser(sheetName);
    // Keeps going after Done while the reader still runs, so that its exit code can be judged. Any
    // further output then makes the output malformed.
    while (parser.state() == XlsOutputParser::State::Reading ||
           (parser.state() == XlsOutputParser::State::Done && reader.state() != QProcess::NotRunning)) {
        if (keepGoing && !keepGoing()) {
            endReader(reader, path, "okuma iptal edildi");
            result.status = WorkbookRead::Status::Cancelled;
            return;
        }
        if (clock.elapsed() > launch.timeLimitMs) {
            endReader(reader, path, "süresi doldu");
            result.error = tooLong();
            return;
        }
        // Whether the reader had ended is taken before reading, so output written before it exited
        // is still drained once before the loop breaks.
        const bool ended = reader.state() == QProcess::NotRunning;
        if (!ended)
            reader.waitForReadyRead(PollMs);
        parser.add(reader.readAllStandardOutput());
        if (ended)
            break;
    }
    // Kills a reader still running when the output failed. stopped is true then, so its exit is
    // not logged again below as a crash.
    const bool stopped = endReader(
        reader, path, parser.state() == XlsOutputParser::State::TooLarge ? "sayfa sınırları aştı" : "çıktısı geçersiz");
    const XlsOutputParser::State state = parser.finish();
    if (state == XlsOutputParser::State::TooLarge) {
        result.status = WorkbookRead::Status::TooLarge;
        return;
    }
    const bool normalExit = reader.exitStatus() == QProcess::NormalExit;
    // A reader that cannot run, or one of another version, says nothing of the file.
    const bool couldNotRun = normalExit && (reader.exitCode() == CannotRunExit || reader.exitCode() == NotFoundExit) &&
                             parser.received() == 0;
    if (couldNotRun || parser.otherVersion()) {
        if (couldNotRun)
            qWarning("Excel okuyucusu %s çalıştırılamadı (çıkış %d, çıktı yok)", qPrintable(launch.program),
                     reader.exitCode());
        else
            qWarning("Excel okuyucusu %s başka bir çıktı sürümüyle yanıt verdi", qPrintable(launch.program));
        result.error = installedWrongly(launch.program);
        return;
    }
    if (normalExit && reader.exitCode() == ReaderTimeExit) {
        result.error = tooLong();
        return;
    }
    // Any other unclean end reads as a damaged file. It is logged only if the reader ended by
    // itself.
    if (!normalExit || reader.exitCode() != 0 || state != XlsOutputParser::State::Done) {
        if (!stopped)
            qWarning("Excel okuyucusu %s: %s (çıkış %d)", qPrintable(quotedPath(path)), normalExit ? "bitti" : "çöktü",
                     reader.exitCode());
        result.error = Damaged;
        return;
    }
    // Reached only with a Done output and exit code 0.
    parser.take(result);
}

} // namespace karven::workbook_detail
