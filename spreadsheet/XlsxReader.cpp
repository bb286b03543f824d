// .xlsx: a zip of XML parts. The workbook part lists the sheets; its relationships name each sheet's part and
// the shared strings. Cells are read as they are stored, so numbers keep every digit the file holds.
#include "spreadsheet/WorkbookReader.h"

#include "platform/QuotedText.h"
#include "spreadsheet/NumberFormat.h"

#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace karven::workbook_detail {

namespace {

using namespace xlsxPartLimits;

// A workbook names a few sheets and a few parts beside them, each by a short name; far more is a damaged file,
// whose lists alone would take the memory by the gigabyte before its sheet is reached.
constexpr int MaxWorkbookEntries = 10000;
constexpr qsizetype MaxEntryText = 1024;
// No sheet within the limits can use more shared strings than it has cells.
constexpr qsizetype MaxSharedStrings = sheetLimits::MaxCells;

using namespace xlsxMarkupLimits;

// Excel's own worksheet: rows 1 to 1 048 576, columns A to XFD.
constexpr int ExcelRows = 1048576;
constexpr int ExcelColumns = 16384;

// Whole megabytes, rounded up: a part a byte past the limit is not said to be at it.
QString megabytes(quint64 bytes)
{
    constexpr quint64 MB = 1024 * 1024;
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString((bytes + MB - 1) / MB);
}

// size: what the part inflates to, "(500 MB)" or, when it is found while inflating, "(128 MB'tan fazla)"; most: the
// part's bound.
QString tooLargeText(const QString& part, const QString& size, qint64 most)
{
    return QStringLiteral("Dosyanın içindeki \"%1\" bölümü açıldığında çok büyük %2; bir çalışma kitabının bu "
                          "bölümü en fazla %3 MB olabilir. Dosya bozuk ya da bir ürün listesi değil.")
        .arg(quotedPiece(part), size, megabytes(most));
}

// Asks the caller whether to go on: at the first bytes, then after every BytesBetweenAsks inflated, and whenever the
// work counts a step of its own (the sheet's build). Once it says no, every part read from then on fails and the
// read is cancelled.
class Pace
{
public:
    explicit Pace(const KeepGoing& keepGoing) : m_keepGoing(keepGoing) {}

    // Before more bytes are inflated.
    bool beforeBytes() { return m_bytes >= BytesBetweenAsks ? ask() : !m_stopped; }
    void inflated(qint64 bytes) { m_bytes += bytes; }
    bool ask()
    {
        m_bytes = 0;
        if (!m_stopped && m_keepGoing)
            m_stopped = !m_keepGoing();
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }

private:
    const KeepGoing& m_keepGoing;
    qint64 m_bytes = BytesBetweenAsks; // the first bytes ask at once
    bool m_stopped = false;
};

// The markup of one part's text, followed as the XML reader is given it: the length of each tag, its attributes,
// the elements open and the namespaces declared on them. Quoted attribute values, comments, CDATA sections and
// processing instructions (the XML declaration among them) are passed over as the XML reader passes them; a
// document type declaration, which no workbook part may hold (it could declare entities), is refused. The text is
// UTF-8 (PartText makes it so) and the delimiters are ASCII, so it is followed byte by byte. Linear, and constant
// memory: one count per open element.
class MarkupScan
{
public:
    enum class Refusal { None, LongTag, ManyAttributes, Deep, ManyNamespaces, Declaration, MuchMarkup };

    // What the parser has been given to do so far, over every part of the read.
    struct Totals
    {
        qint64 elements = 0;
        qint64 attributes = 0;
        qint64 attributePairs = 0;
    };
    explicit MarkupScan(Totals& totals) : m_totals(totals) {}

    // The next bytes of the text; once refused, it stays refused.
    Refusal scan(const char* data, qint64 size)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data);
        const unsigned char* const end = bytes + size;
        while (bytes < end && m_refusal == Refusal::None) {
            bytes = skipPlain(bytes, end);
            if (bytes == end)
                break;
            step(*bytes++);
        }
        return m_refusal;
    }

private:
    enum class State { Text, Open, Bang, Comment, CData, Instruction, StartTag, Quoted, EndTag };

    // Text and quoted values, where nothing but their end can happen, are skipped at once.
    const unsigned char* skipPlain(const unsigned char* from, const unsigned char* end)
    {
        if (m_state == State::Text) {
            const void* found = std::memchr(from, '<', size_t(end - from));
            return found ? static_cast<const unsigned char*>(found) : end;
        }
        if (m_state == State::Quoted) {
            const void* found = std::memchr(from, m_quote, size_t(end - from));
            const auto* stop = found ? static_cast<const unsigned char*>(found) : end;
            m_tagBytes += stop - from;
            if (m_tagBytes > MaxTagBytes)
                m_refusal = Refusal::LongTag;
            return stop;
        }
        return from;
    }

    void step(unsigned c)
    {
        switch (m_state) {
        case State::Text:
            if (c == '<') {
                m_state = State::Open;
                m_tagBytes = 1;
            }
            return;
        case State::Open:
            countTagByte();
            if (c == '/') {
                m_state = State::EndTag;
            } else if (c == '?') {
                m_state = State::Instruction;
                m_marks = 0;
            } else if (c == '!') {
                m_state = State::Bang;
                m_marks = 0;
            } else {
                m_state = State::StartTag;
                m_attributes = 0;
                m_namespaces = 0;
                m_name = m_lastName = 0;
                m_slash = false;
                startTag(c);
            }
            return;
        case State::Bang: {
            // "<!--" opens a comment, "<![CDATA[" a CDATA section; anything else is a declaration.
            static constexpr std::string_view Comment = "--";
            static constexpr std::string_view CData = "[CDATA[";
            if (m_marks == 0)
                m_opening = c == '-' ? Comment : CData;
            if (c != static_cast<unsigned char>(m_opening[size_t(m_marks)])) {
                m_refusal = Refusal::Declaration;
                return;
            }
            if (size_t(++m_marks) == m_opening.size()) {
                m_state = m_opening == Comment ? State::Comment : State::CData;
                m_marks = 0;
            }
            return;
        }
        case State::Comment:
        case State::CData: {
            const unsigned mark = m_state == State::Comment ? '-' : ']';
            if (c == '>' && m_marks >= 2)
                m_state = State::Text;
            m_marks = c == mark ? m_marks + 1 : 0;
            return;
        }
        case State::Instruction:
            countTagByte();
            if (c == '>' && m_marks > 0)
                m_state = State::Text;
            m_marks = c == '?' ? 1 : 0;
            return;
        case State::EndTag:
            countTagByte();
            if (c == '>') {
                if (m_depth > 0)
                    m_inScope -= m_declared[size_t(--m_depth)];
                m_state = State::Text;
            }
            return;
        case State::Quoted:
            countTagByte();
            if (c == m_quote)
                m_state = State::StartTag;
            return;
        case State::StartTag:
            countTagByte();
            startTag(c);
            return;
        }
    }

    void countTagByte()
    {
        ++m_tagBytes;
        if (m_tagBytes > MaxTagBytes)
            m_refusal = Refusal::LongTag;
    }

    // A letter of a start tag after its "<": names, "=", quoted values, the "/" of an empty element, its ">".
    void startTag(unsigned c)
    {
        if (c == '"' || c == '\'') {
            endName();
            m_quote = static_cast<unsigned char>(c);
            m_state = State::Quoted;
            m_slash = false;
        } else if (c == '=') {
            endName();
            if (++m_attributes > MaxTagAttributes)
                m_refusal = Refusal::ManyAttributes;
            else if (++m_totals.attributes > MaxAttributesInAll ||
                     (m_totals.attributePairs += m_attributes - 1) > MaxAttributePairsInAll)
                m_refusal = Refusal::MuchMarkup;
            // "xmlns" and "xmlns:p" declare a namespace.
            const std::string_view head(m_lastHead.data(), size_t(std::min<int>(m_lastName, int(m_lastHead.size()))));
            if (m_lastName == 5 ? head == "xmlns" : m_lastName > 5 && head == "xmlns:")
                ++m_namespaces;
            m_slash = false;
        } else if (c == '>') {
            if (m_inScope + m_namespaces > MaxNamespacesInScope) {
                m_refusal = Refusal::ManyNamespaces;
            } else if (++m_totals.elements > MaxElementsInAll) {
                m_refusal = Refusal::MuchMarkup;
            } else if (!m_slash) {
                if (m_depth == MaxDepth) {
                    m_refusal = Refusal::Deep;
                    return;
                }
                m_declared[size_t(m_depth++)] = m_namespaces;
                m_inScope += m_namespaces;
            }
            m_state = State::Text;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            endName();
            m_slash = false;
        } else {
            m_slash = c == '/';
            if (m_name < int(m_head.size()))
                m_head[size_t(m_name)] = c < 0x80 ? char(c) : '\0';
            m_name = std::min(m_name + 1, 1000);
        }
    }

    // The run of letters just ended is what a following "=" names.
    void endName()
    {
        if (m_name == 0)
            return;
        m_lastName = m_name;
        m_lastHead = m_head;
        m_name = 0;
    }

    Totals& m_totals;
    State m_state = State::Text;
    Refusal m_refusal = Refusal::None;
    qint64 m_tagBytes = 0;
    int m_marks = 0; // "?" before ">", "-" or "]" before ">", or letters of "<!" matched
    std::string_view m_opening;
    unsigned char m_quote = 0;
    int m_attributes = 0;
    int m_namespaces = 0;
    bool m_slash = false;
    std::array<char, 6> m_head{}; // the first letters of the name being read
    int m_name = 0;
    std::array<char, 6> m_lastHead{}; // the last name ended, for the "=" after it
    int m_lastName = 0;
    int m_depth = 0;
    int m_inScope = 0;
    std::array<int, MaxDepth> m_declared{};
};

// How a part's text is written, decided from its first bytes as the XML reader decides it (a byte order mark, the
// first character "<" in one or two bytes, then the XML declaration's encoding), and the text given to the XML
// reader as UTF-8 under a declaration of our own, the part's own left out. The reader would decode whatever the
// declaration names (EBCDIC among it, where the markup scan sees no tag); given only UTF-8 it decodes nothing but
// what the scan follows. Spreadsheet programs write UTF-8; UTF-16 is read too, in either byte order, with or
// without its mark, and the single-byte encodings the XML reader knows (ISO-8859-9, windows-1254); any other
// encoding, or a mark and a declaration that disagree, is refused.
class PartText
{
public:
    enum class Status { Deciding, Reading, Refused };

    // The part's next bytes (the last when end): what the XML reader is to be given for them is appended to text.
    Status take(const char* data, qint64 size, bool end, QByteArray& text)
    {
        if (m_status == Status::Deciding) {
            m_start.append(data, size);
            if (decide(end, text) && m_status == Status::Reading)
                give(m_start.constData() + m_textFrom, m_start.size() - m_textFrom, text);
            if (m_status != Status::Deciding)
                m_start = QByteArray();
        } else if (m_status == Status::Reading) {
            give(data, size, text);
        }
        return m_status;
    }

    // Why the part was refused, in the words of the reader's other refusals.
    QString refusal(const QString& part) const
    {
        const QString what = m_bytes.isEmpty()
                                 ? QStringLiteral("\"%1\" bölümü \"%2\" kodlamasıyla yazılmış; yalnızca UTF-8, "
                                                  "UTF-16 ve tek baytlık kodlamalar (ISO-8859-9, windows-1254 "
                                                  "gibi) okunur (hesap tablosu programları UTF-8 yazar).")
                                       .arg(quotedPiece(part), quotedPiece(m_declared, 40))
                                 : QStringLiteral("\"%1\" bölümü %2 ile yazılmış, ama XML bildirimi \"%3\" diyor.")
                                       .arg(quotedPiece(part), m_bytes, quotedPiece(m_declared, 40));
        return what + QStringLiteral(" Dosya bozuk ya da bir ürün listesi değil.");
    }

private:
    enum class Form { Utf8, Utf16LE, Utf16BE };

    // Decides once the mark, the first character and the declaration, if any, are in; false while it waits.
    bool decide(bool end, QByteArray& text)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(m_start.constData());
        const qsizetype n = m_start.size();
        if (n < 4 && !end)
            return false;
        const auto at = [&](qsizetype i) { return i < n ? int(b[i]) : -1; };
        // UTF-32, by its mark or by "<" in four bytes, as the XML reader reads it; refused by the name.
        if ((at(0) == 0 && at(1) == 0 && (at(2) == 0xFE || at(2) == 0)) ||
            ((at(1) == 0 || (at(0) == 0xFF && at(1) == 0xFE)) && at(2) == 0 && at(3) == 0))
            return refuse(QStringLiteral("UTF-32"), {});
        qsizetype mark = 0;
        if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
            m_form = Form::Utf8;
            mark = 3;
        } else if (at(0) == 0xFE && at(1) == 0xFF) {
            m_form = Form::Utf16BE;
            mark = 2;
        } else if (at(0) == 0xFF && at(1) == 0xFE) {
            m_form = Form::Utf16LE;
            mark = 2;
        } else if (at(0) == 0 && at(1) > 0) { // a character below U+0100, "<" or a blank, in two bytes
            m_form = Form::Utf16BE;
        } else if (at(0) > 0 && at(1) == 0) {
            m_form = Form::Utf16LE;
        }
        const int width = m_form == Form::Utf8 ? 1 : 2;
        const auto unit = [&](qsizetype i) -> int {
            const qsizetype from = mark + i * width;
            if (from + width > n)
                return -1;
            if (width == 1)
                return b[from];
            return m_form == Form::Utf16LE ? b[from] | b[from + 1] << 8 : b[from] << 8 | b[from + 1];
        };

        // "<?xml" and a blank open the declaration; it ends at the first "?>".
        static constexpr std::string_view Opening = "<?xml";
        qsizetype length = 0;
        QString declaration;
        for (qsizetype i = 0;; ++i) {
            const int c = i > MaxTagBytes ? -1 : unit(i);
            if (c < 0) {
                if (!end && i <= MaxTagBytes)
                    return false;
                // Not ended within a tag's bound: no declaration to take. It goes to the scan as it is, and after
                // ours it is no declaration to the XML reader.
                length = 0;
                break;
            }
            if (i < qsizetype(Opening.size()) ? c != Opening[size_t(i)] : i == qsizetype(Opening.size()) && !isBlank(c))
                break;
            declaration += QChar(char16_t(c));
            if (i > qsizetype(Opening.size()) && c == '>' && declaration.at(i - 1) == QLatin1Char('?')) {
                length = i + 1;
                break;
            }
        }
        const std::optional<QString> declared = length > 0 ? declaredEncoding(declaration) : std::optional<QString>();
        if (declared) {
            QString name = declared->toLower();
            name.remove(QLatin1Char('-')).remove(QLatin1Char('_'));
            const bool utf8 = name == QLatin1String("utf8");
            const bool utf16 = name == QLatin1String("utf16");
            const bool le = name == QLatin1String("utf16le");
            const bool be = name == QLatin1String("utf16be");
            if (!utf8 && !utf16 && !le && !be) {
                // A single-byte encoding the XML reader would decode ("ISO-8859-9", "windows-1254"): its bytes
                // are turned into UTF-8 as they come, so the scan sees what the reader is given.
                if (m_form != Form::Utf8 || mark != 0 || !singleByte(*declared))
                    return refuse(*declared, {});
                m_decoder.emplace(declared->toLatin1().constData(), QStringConverter::Flag::Stateless);
            }
            const bool agrees =
                m_decoder.has_value() ||
                (m_form == Form::Utf8 ? utf8
                                      : utf16 || (le && m_form == Form::Utf16LE) || (be && m_form == Form::Utf16BE));
            if (!agrees) {
                static const QString Forms[] = {QStringLiteral("UTF-8"), QStringLiteral("UTF-16LE"),
                                                QStringLiteral("UTF-16BE")};
                return refuse(*declared, Forms[int(m_form)]);
            }
        }
        if (m_form != Form::Utf8) {
            m_decoder.emplace(m_form == Form::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                              QStringConverter::Flag::ConvertInitialBom);
        }
        // The part's own declaration's lines stay, so that the reader's line numbers are the part's.
        text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        text += QByteArray(declaration.left(length).count(QLatin1Char('\n')), '\n');
        m_textFrom = mark + length * width;
        m_status = Status::Reading;
        return true;
    }

    static bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // An encoding of one character a byte that keeps ASCII as it is, so that its declaration, read as ASCII, is
    // what it says: Latin and Turkish code pages, not EBCDIC, not multi-byte nor shifting ones.
    static bool singleByte(const QString& name)
    {
        QStringDecoder decoder(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
        if (!decoder.isValid())
            return false;
        QByteArray bytes(255, Qt::Uninitialized);
        for (int b = 1; b <= 255; ++b)
            bytes[b - 1] = char(b);
        const QString decoded = decoder(bytes);
        if (decoder.hasError() || decoded.size() != bytes.size())
            return false;
        for (int b = 1; b < 0x80; ++b) {
            if (decoded.at(b - 1) != QChar(b))
                return false;
        }
        return true;
    }

    // The value of "encoding" in "<?xml version="1.0" encoding="…"?>".
    static std::optional<QString> declaredEncoding(const QString& declaration)
    {
        static const QRegularExpression Encoding(
            QStringLiteral("[ \t\r\n]encoding[ \t\r\n]*=[ \t\r\n]*(?:\"([^\"]*)\"|'([^']*)')"));
        const QRegularExpressionMatch match = Encoding.match(declaration);
        if (!match.hasMatch())
            return std::nullopt;
        return match.capturedStart(1) >= 0 ? match.captured(1) : match.captured(2);
    }

    bool refuse(const QString& declared, const QString& bytes)
    {
        m_declared = declared;
        m_bytes = bytes;
        m_status = Status::Refused;
        return true;
    }

    void give(const char* data, qint64 size, QByteArray& text)
    {
        if (!m_decoder) {
            text.append(data, size);
            return;
        }
        // A character cut between two pieces is held by the decoder (a byte) or the encoder (a surrogate).
        const QString decoded = (*m_decoder)(QByteArrayView(data, size));
        text += QByteArray(m_utf8.encode(decoded));
    }

    Status m_status = Status::Deciding;
    Form m_form = Form::Utf8;
    QByteArray m_start; // the first bytes, while the encoding is decided
    qsizetype m_textFrom = 0;
    std::optional<QStringDecoder> m_decoder; // none for UTF-8, given as it is
    QStringEncoder m_utf8{QStringConverter::Utf8};
    QString m_declared; // the encoding refused, or the declaration's that disagrees with the bytes
    QString m_bytes;    // the bytes' own encoding, when it disagrees
};

// One part of the zip, inflated as it is read: the worksheet is parsed as it comes, so a sheet refused at its
// first cells is never inflated whole. Each piece is made UTF-8 and scanned before the parser is given it.
class ZipPartDevice final : public QIODevice
{
public:
    ZipPartDevice(unzFile zip, quint64 size, quint64 most, Pace& pace, MarkupScan::Totals& totals)
        : m_zip(zip), m_size(size), m_most(most), m_pace(pace), m_scan(totals)
    {
        open(QIODevice::ReadOnly);
    }
    ~ZipPartDevice() override
    {
        if (!m_closed)
            unzCloseCurrentFile(m_zip);
    }
    bool isSequential() const override { return true; }
    bool failed() const { return m_failed; }
    // More bytes came out than the part may hold, whatever the directory said.
    bool tooLarge() const { return m_read > m_most; }
    qint64 most() const { return qint64(m_most); }
    // The markup went beyond its bounds; the parser never saw the piece that did.
    MarkupScan::Refusal refusal() const { return m_refusal; }
    // The part is in an encoding not read; the parser saw none of it.
    bool encodingRefused() const { return m_status == PartText::Status::Refused; }
    QString encodingRefusal(const QString& part) const { return m_text.refusal(part); }

    // After the parser has read everything: the part came out whole, its length and CRC right.
    bool readWhole()
    {
        char rest[4096];
        while (!m_failed && readData(rest, sizeof rest) > 0) {
        }
        m_closed = true;
        return unzCloseCurrentFile(m_zip) == UNZ_OK && !m_failed && m_read == m_size;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (maxSize <= 0)
            return 0;
        while (m_given == m_out.size()) {
            if (m_failed)
                return -1;
            if (m_ended)
                return 0;
            m_out.resize(0); // keeps its room for the next piece
            m_given = 0;
            if (!inflate(maxSize)) {
                m_failed = true;
                return -1;
            }
        }
        const qint64 n = std::min<qint64>(maxSize, m_out.size() - m_given);
        std::memcpy(data, m_out.constData() + m_given, size_t(n));
        m_given += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // The next piece, its text for the parser put in m_out and scanned.
    bool inflate(qint64 maxSize)
    {
        if (!m_pace.beforeBytes())
            return false;
        m_piece.resize(std::min<qint64>(maxSize, BytesBetweenAsks));
        const int n = unzReadCurrentFile(m_zip, m_piece.data(), unsigned(m_piece.size()));
        if (n < 0)
            return false;
        m_read += quint64(n);
        m_pace.inflated(n);
        // The directory's size is checked against the limit before the part is opened, but it can lie.
        if (m_read > m_size || m_read > m_most)
            return false;
        m_ended = n == 0;
        m_status = m_text.take(m_piece.constData(), n, m_ended, m_out);
        if (m_status == PartText::Status::Refused)
            return false;
        m_refusal = m_scan.scan(m_out.constData(), m_out.size());
        return m_refusal == MarkupScan::Refusal::None;
    }

    unzFile m_zip;
    quint64 m_size;
    quint64 m_most;
    Pace& m_pace;
    PartText m_text;
    PartText::Status m_status = PartText::Status::Deciding;
    MarkupScan m_scan;
    MarkupScan::Refusal m_refusal = MarkupScan::Refusal::None;
    QByteArray m_piece; // as inflated
    QByteArray m_out;   // as the parser is given it
    qint64 m_given = 0; // of m_out
    quint64 m_read = 0;
    bool m_ended = false;
    bool m_failed = false;
    bool m_closed = false;
};

class ZipArchive
{
public:
    ZipArchive(const QString& path, const KeepGoing& keepGoing)
        : m_zip(unzOpen64(QFile::encodeName(path).constData()), &unzClose), m_pace(keepGoing)
    {
    }

    bool isOpen() const { return m_zip != nullptr; }
    // The caller stopped the read: whatever failed since failed for that.
    bool cancelled() const { return m_pace.stopped(); }
    // Asks the caller now: the work between asks is counted by whoever asks.
    bool keepGoing() { return m_pace.ask(); }

    bool contains(const QString& name) { return unzLocateFile(m_zip.get(), name.toUtf8().constData(), 2) == UNZ_OK; }

    // The part as a device read as it is inflated; nothing, with error set, when it is missing, damaged, larger
    // than most, or already read: a damaged workbook may name one part for many, and each would be inflated and
    // held again.
    std::unique_ptr<ZipPartDevice> stream(const QString& name, QString* error, qint64 most = MaxPartSize)
    {
        const QByteArray key = name.toUtf8();
        unz_file_info64 info{};
        if (unzLocateFile(m_zip.get(), key.constData(), 2) != UNZ_OK) {
            *error = QStringLiteral("\"%1\" bölümü bulunamadı.").arg(quotedPiece(name));
            return nullptr;
        }
        // The parts are found without regard to letter case, so they are told apart the same way.
        const QString opened = name.toLower();
        if (m_opened.contains(opened)) {
            *error = QStringLiteral("\"%1\" bölümü dosyada birden çok görevle adlandırılmış: dosya bozuk.")
                         .arg(quotedPiece(name));
            return nullptr;
        }
        m_opened.insert(opened);
        if (unzGetCurrentFileInfo64(m_zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            *error = QStringLiteral("\"%1\" bölümü açılamadı.").arg(quotedPiece(name));
            return nullptr;
        }
        if (info.uncompressed_size > quint64(most)) {
            *error = tooLargeText(name, QStringLiteral("(%1 MB)").arg(megabytes(info.uncompressed_size)), most);
            return nullptr;
        }
        if (unzOpenCurrentFile(m_zip.get()) != UNZ_OK) {
            *error = QStringLiteral("\"%1\" bölümü açılamadı.").arg(quotedPiece(name));
            return nullptr;
        }
        return std::make_unique<ZipPartDevice>(m_zip.get(), info.uncompressed_size, quint64(most), m_pace, m_markup);
    }

private:
    std::unique_ptr<void, int (*)(unzFile)> m_zip;
    Pace m_pace;
    MarkupScan::Totals m_markup;
    QSet<QString> m_opened;
};

struct Relationship
{
    QString type;
    QString target; // resolved part name
};

// "xl/worksheets/sheet1.xml" from "worksheets/sheet1.xml" related to "xl/workbook.xml"; "/xl/..." is absolute.
QString resolvePart(const QString& source, const QString& target)
{
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    if (decoded.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(decoded.mid(1));
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : source.left(slash + 1);
    return QDir::cleanPath(folder + decoded);
}

QString relationshipsOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// The parser's own text is English: it goes to the log, the user reads where the file is damaged.
bool finish(QXmlStreamReader& xml, const QString& part, QString* error)
{
    if (xml.hasError()) {
        qWarning("Excel dosyasının \"%s\" bölümü okunamadı (satır %lld, sütun %lld): %s", qPrintable(part),
                 xml.lineNumber(), xml.columnNumber(), qPrintable(xml.errorString()));
        *error = QStringLiteral("\"%1\" bölümü bozuk: içindeki XML yapısı geçersiz (satır %2).")
                     .arg(quotedPiece(part))
                     .arg(xml.lineNumber());
        return false;
    }
    return true;
}

// Markup beyond what any workbook writes.
QString refusalText(const QString& part, MarkupScan::Refusal refusal)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QString what;
    switch (refusal) {
    case MarkupScan::Refusal::None:
        break;
    case MarkupScan::Refusal::LongTag:
        what = QStringLiteral("çok uzun bir XML etiketi var; bir etiket en fazla %1 MB olabilir")
                   .arg(megabytes(MaxTagBytes));
        break;
    case MarkupScan::Refusal::ManyAttributes:
        what = QStringLiteral("çok fazla niteliği olan bir XML etiketi var; bir etikette en fazla %1 nitelik olabilir")
                   .arg(turkish.toString(MaxTagAttributes));
        break;
    case MarkupScan::Refusal::Deep:
        what =
            QStringLiteral("XML öğeleri çok derin iç içe; en fazla %1 düzey olabilir").arg(turkish.toString(MaxDepth));
        break;
    case MarkupScan::Refusal::ManyNamespaces:
        what = QStringLiteral("bir XML öğesinde çok fazla ad alanı tanımlı; bir öğede en fazla %1 ad alanı geçerli "
                              "olabilir")
                   .arg(turkish.toString(MaxNamespacesInScope));
        break;
    case MarkupScan::Refusal::MuchMarkup:
        what = QStringLiteral("bir çalışma kitabının gerektirdiğinden çok fazla XML öğesi ya da niteliği var (dosyanın "
                              "okunan bölümlerinde en fazla %1 öğe, %2 nitelik ve bir etiketteki niteliklerden %3 "
                              "çift olabilir)")
                   .arg(turkish.toString(MaxElementsInAll), turkish.toString(MaxAttributesInAll),
                        turkish.toString(MaxAttributePairsInAll));
        break;
    case MarkupScan::Refusal::Declaration:
        what = QStringLiteral("bir belge türü tanımı ya da bildirim (<!…>) var; çalışma kitaplarında bulunmaz");
        break;
    }
    return QStringLiteral("\"%1\" bölümünde %2. Dosya bozuk ya da bir ürün listesi değil.")
        .arg(quotedPiece(part), what);
}

// After the parser has stopped: the part came out whole and right (its length and CRC) and its XML is
// well-formed; else error says which was wrong.
bool endPart(QXmlStreamReader& xml, ZipPartDevice& data, const QString& part, QString* error)
{
    if (!data.failed() && !xml.hasError() && data.readWhole())
        return true;
    if (data.encodingRefused())
        *error = data.encodingRefusal(part);
    else if (data.refusal() != MarkupScan::Refusal::None)
        *error = refusalText(part, data.refusal());
    else if (data.tooLarge())
        *error = tooLargeText(part, QStringLiteral("(%1 MB'tan fazla)").arg(megabytes(data.most())), data.most());
    else if (data.failed() || !xml.hasError())
        *error = QStringLiteral("\"%1\" bölümü bozuk.").arg(quotedPiece(part));
    else
        finish(xml, part, error);
    return false;
}

// A list of the workbook (its relationships, its sheets) that has grown past what any workbook needs: its
// entries, and the text of each, are bounded.
QString tooManyEntriesText(const QString& part)
{
    return QStringLiteral("\"%1\" bölümünde bir çalışma kitabının gerektirdiğinden çok fazla ya da çok uzun kayıt "
                          "var (en fazla %2 kayıt, her biri en fazla %3 harf). Dosya bozuk ya da bir ürün listesi "
                          "değil.")
        .arg(quotedPiece(part), QLocale(QLocale::Turkish, QLocale::Turkey).toString(MaxWorkbookEntries),
             QLocale(QLocale::Turkish, QLocale::Turkey).toString(MaxEntryText));
}

bool entryTooLong(const QXmlStreamAttributes& attributes)
{
    return std::any_of(attributes.begin(), attributes.end(),
                       [](const QXmlStreamAttribute& a) { return a.value().size() > MaxEntryText; });
}

std::optional<QHash<QString, Relationship>> readRelationships(ZipArchive& zip, const QString& part, QString* error)
{
    const QString name = relationshipsOf(part);
    const std::unique_ptr<ZipPartDevice> data = zip.stream(name, error, MaxListPartSize);
    if (!data)
        return std::nullopt;
    QHash<QString, Relationship> relationships;
    int entries = 0;
    QXmlStreamReader xml(data.get());
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (++entries > MaxWorkbookEntries || entryTooLong(a)) {
            *error = tooManyEntriesText(name);
            return std::nullopt;
        }
        if (a.value(QLatin1String("TargetMode")) != QLatin1String("External")) {
            relationships.insert(a.value(QLatin1String("Id")).toString(),
                                 {a.value(QLatin1String("Type")).toString(),
                                  resolvePart(part, a.value(QLatin1String("Target")).toString())});
        }
    }
    if (!endPart(xml, *data, name, error))
        return std::nullopt;
    return relationships;
}

// Excel writes characters XML cannot carry as "_xHHHH_".
QString unescapeOoxml(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x') &&
            text[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The text of a string item (<si>, <is>, its name): its <t> elements, runs included, without phonetic hints. The
// reader stands on the item's start and ends on its end.
QString readStringItem(QXmlStreamReader& xml, QLatin1String item)
{
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh")) {
                ++phonetic;
            } else if (xml.name() == QLatin1String("t") && phonetic == 0) {
                text += xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == item)
                break;
        }
    }
    return unescapeOoxml(text);
}

std::optional<QStringList> readSharedStrings(ZipArchive& zip, const QString& part, QString* error)
{
    const std::unique_ptr<ZipPartDevice> data = zip.stream(part, error);
    if (!data)
        return std::nullopt;
    QStringList strings;
    QXmlStreamReader xml(data.get());
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("si"))
            continue;
        if (strings.size() >= MaxSharedStrings) {
            const QString most = QLocale(QLocale::Turkish, QLocale::Turkey).toString(MaxSharedStrings);
            *error = QStringLiteral("\"%1\" bölümünde %2 metinden fazlası var; bir sayfada en fazla %2 dolu hücre "
                                    "olabilir. Dosya bozuk ya da bir ürün listesi değil.")
                         .arg(quotedPiece(part), most);
            return std::nullopt;
        }
        strings << readStringItem(xml, QLatin1String("si"));
    }
    if (!endPart(xml, *data, part, error))
        return std::nullopt;
    return strings;
}

enum class Place { Inside, Outside, Malformed };

// "12" → row 11 (zero-based); digits only, counted without overflow.
Place parseRowNumber(QStringView digits, int* row)
{
    if (digits.isEmpty())
        return Place::Malformed;
    qint64 r = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Place::Malformed;
        r = std::min<qint64>(r * 10 + (c.unicode() - '0'), qint64(ExcelRows) + 1);
    }
    if (r < 1 || r > ExcelRows)
        return Place::Outside;
    *row = int(r - 1);
    return Place::Inside;
}

// "BC12" → column 54 and row 11 (zero-based).
Place parseReference(QStringView reference, int* row, int* column)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < reference.size() && reference[i].isLetter() && reference[i].unicode() < 128) {
        c = std::min<qint64>(c * 26 + (reference[i].toUpper().unicode() - 'A' + 1), qint64(ExcelColumns) + 1);
        ++i;
    }
    if (i == 0)
        return Place::Malformed;
    const Place place = parseRowNumber(reference.mid(i), row);
    if (place != Place::Inside)
        return place;
    if (c > ExcelColumns)
        return Place::Outside;
    *column = int(c - 1);
    return Place::Inside;
}

// A number or address from the file, cut short for the message when a damaged file makes it long.
QString shown(QStringView text)
{
    return quotedPiece(text, 20);
}

QString outsideText(const QString& sheet, const QString& what)
{
    return QStringLiteral("\"%1\" sayfası bozuk: %2, Excel'in sınırları dışında. Bir sayfada satırlar 1'den "
                          "1.048.576'ya, sütunlar A'dan XFD'ye kadardır.")
        .arg(quotedPiece(sheet), what);
}

struct SheetEntry
{
    QString name;
    QString relationship;
};

// The workbook's sheets, and whether its dates count from 1904 (as Excel for the Mac once wrote) instead of 1900.
std::optional<QList<SheetEntry>> readSheetList(ZipArchive& zip, const QString& part, bool* base1904, QString* error)
{
    const std::unique_ptr<ZipPartDevice> data = zip.stream(part, error, MaxListPartSize);
    if (!data)
        return std::nullopt;
    QList<SheetEntry> sheets;
    QXmlStreamReader xml(data.get());
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("workbookPr")) {
            const QStringView date1904 = xml.attributes().value(QLatin1String("date1904"));
            *base1904 = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");
        }
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (sheets.size() >= MaxWorkbookEntries || entryTooLong(attributes)) {
            *error = tooManyEntriesText(part);
            return std::nullopt;
        }
        SheetEntry entry;
        for (const QXmlStreamAttribute& a : attributes) {
            if (a.name() == QLatin1String("name") && a.namespaceUri().isEmpty())
                entry.name = a.value().toString();
            else if (a.name() == QLatin1String("id") && a.namespaceUri().contains(QLatin1String("relationships")))
                entry.relationship = a.value().toString();
        }
        sheets << entry;
    }
    if (!endPart(xml, *data, part, error))
        return std::nullopt;
    return sheets;
}

// For each cell style (the workbook's cellXfs, by index), the code its numbers are shown with when they are dates
// or times; nothing for the others.
using DateStyles = QList<std::optional<QString>>;

// Excel keeps at most 64 000 cell styles and about 250 number formats of a workbook's own.
constexpr int MaxStyles = 65536;

std::optional<DateStyles> readDateStyles(ZipArchive& zip, const QString& part, QString* error)
{
    const std::unique_ptr<ZipPartDevice> data = zip.stream(part, error);
    if (!data)
        return std::nullopt;
    QHash<int, QString> codes;
    QList<int> formats; // each cell style's number format
    // The workbook's own formats and its cell styles; those of conditional formats (dxfs) show no cell's value.
    bool inFormats = false;
    bool inCellStyles = false;
    QXmlStreamReader xml(data.get());
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellStyles = false;
        if (xml.isEndElement() && xml.name() == QLatin1String("numFmts"))
            inFormats = false;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("cellXfs") || xml.name() == QLatin1String("numFmts")) {
            (xml.name() == QLatin1String("cellXfs") ? inCellStyles : inFormats) = true;
            continue;
        }
        const bool format = inFormats && xml.name() == QLatin1String("numFmt");
        const bool style = inCellStyles && xml.name() == QLatin1String("xf");
        if (!format && !style)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (codes.size() + formats.size() >= MaxStyles || entryTooLong(a)) {
            *error = tooManyEntriesText(part);
            return std::nullopt;
        }
        bool ok = false;
        const int id = a.value(QLatin1String("numFmtId")).toInt(&ok);
        if (format && ok)
            codes.insert(id, a.value(QLatin1String("formatCode")).toString());
        else if (style)
            formats << (ok ? id : 0);
    }
    if (!endPart(xml, *data, part, error))
        return std::nullopt;
    DateStyles styles;
    styles.reserve(formats.size());
    for (const int id : std::as_const(formats))
        styles << numberFormat::dateCode(id, codes.value(id));
    return styles;
}

enum class CellsRead { Read, Failed, TooLarge };

// Rows and cells without a number follow the previous ones; every number is taken only within Excel's own
// worksheet, and a cell outside any row is refused: the sheet is damaged, and a guessed place would put its
// rows one off.
// A number in a date style is the date as the spreadsheet program shows it.
struct CellStyles
{
    DateStyles dates;
    bool base1904 = false;
};

CellsRead readCells(ZipPartDevice& data, const QString& part, const QString& sheet, const QStringList& strings,
                    const CellStyles& styles, SheetBuilder& builder, QString* error)
{
    QXmlStreamReader xml(&data);
    bool worksheet = false;
    bool inRow = false;
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("row"))
            inRow = false;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("worksheet")) {
            worksheet = true;
        } else if (xml.name() == QLatin1String("row")) {
            const QStringView number = xml.attributes().value(QLatin1String("r"));
            if (number.isEmpty() && row + 1 >= ExcelRows) {
                *error = outsideText(sheet, QStringLiteral("%1. satırdan sonraki satır").arg(row + 1));
                return CellsRead::Failed;
            }
            const Place place = number.isEmpty() ? Place::Inside : parseRowNumber(number, &row);
            if (place == Place::Outside) {
                *error = outsideText(sheet, QStringLiteral("satır numarası %1").arg(shown(number)));
                return CellsRead::Failed;
            }
            if (place == Place::Malformed) {
                *error = QStringLiteral("\"%1\" bölümünde geçersiz satır numarası: %2")
                             .arg(quotedPiece(part), shown(number));
                return CellsRead::Failed;
            }
            if (number.isEmpty())
                ++row;
            inRow = true;
            column = -1;
        } else if (xml.name() == QLatin1String("c")) {
            if (!inRow) {
                *error = QStringLiteral("\"%1\" sayfası bozuk: bir hücre hiçbir satırın içinde değil.")
                             .arg(quotedPiece(sheet));
                return CellsRead::Failed;
            }
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView reference = a.value(QLatin1String("r"));
            int cellRow = row;
            int cellColumn = column + 1;
            if (reference.isEmpty() && cellColumn >= ExcelColumns) {
                *error = outsideText(sheet, QStringLiteral("%1. satırda XFD sütunundan sonraki hücre").arg(row + 1));
                return CellsRead::Failed;
            }
            const Place place = reference.isEmpty() ? Place::Inside : parseReference(reference, &cellRow, &cellColumn);
            if (place == Place::Outside) {
                *error = outsideText(sheet, QStringLiteral("hücre adresi %1").arg(shown(reference)));
                return CellsRead::Failed;
            }
            if (place == Place::Malformed) {
                *error = QStringLiteral("\"%1\" bölümünde geçersiz hücre adresi: %2")
                             .arg(quotedPiece(part), shown(reference));
                return CellsRead::Failed;
            }
            row = std::max(row, cellRow);
            column = cellColumn;
            const QStringView type = a.value(QLatin1String("t"));
            bool styled = false;
            const int style = a.value(QLatin1String("s")).toInt(&styled);
            const std::optional<QString> dateCode =
                styled && style >= 0 && style < styles.dates.size() ? styles.dates.at(style) : std::nullopt;

            QString stored;
            QString inlineText;
            bool hasInline = false;
            bool hasValue = false;
            bool formula = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    stored = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("f")) {
                    formula = true;
                    xml.skipCurrentElement();
                } else if (xml.name() == QLatin1String("is")) {
                    inlineText = readStringItem(xml, QLatin1String("is"));
                    hasInline = true;
                } else {
                    xml.skipCurrentElement();
                }
            }

            SheetCell cell;
            if (formula && !hasValue && !hasInline) {
                // A formula saved without the value it gives (some generators write none): not read as empty.
                cell = {SheetCell::Type::Error, QString()};
            } else if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = stored.toInt(&ok);
                if (!ok || index < 0 || index >= strings.size()) {
                    *error = QStringLiteral("\"%1\" bölümünde geçersiz metin numarası: %2")
                                 .arg(quotedPiece(part), shown(stored));
                    return CellsRead::Failed;
                }
                cell = SheetCell::text(strings.at(index));
            } else if (type == QLatin1String("inlineStr")) {
                cell = SheetCell::text(hasInline ? inlineText : stored);
            } else if (type == QLatin1String("str") || type == QLatin1String("d")) {
                cell = SheetCell::text(unescapeOoxml(stored));
            } else if (type == QLatin1String("b")) {
                cell = {SheetCell::Type::Boolean,
                        stored.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0")};
            } else if (type == QLatin1String("e")) {
                cell = {SheetCell::Type::Error, stored};
            } else if (!stored.trimmed().isEmpty()) {
                const std::optional<QString> exact = exactDecimal(stored);
                if (!exact) {
                    *error = QStringLiteral("\"%1\" bölümünde sayı olmayan değer: %2")
                                 .arg(quotedPiece(part), quotedPiece(stored));
                    return CellsRead::Failed;
                }
                cell = dateCode ? SheetCell{SheetCell::Type::Date,
                                            numberFormat::dateText(stored.toDouble(), styles.base1904, *dateCode)}
                                : SheetCell{SheetCell::Type::Number, *exact};
            }
            if (!builder.set(cellRow, cellColumn, std::move(cell)))
                return CellsRead::TooLarge;
        }
    }
    if (!endPart(xml, data, part, error))
        return CellsRead::Failed;
    if (!worksheet) {
        *error = QStringLiteral("\"%1\" bir çalışma sayfası değil.").arg(quotedPiece(part));
        return CellsRead::Failed;
    }
    return CellsRead::Read;
}

bool typeIs(const QString& type, QLatin1String suffix)
{
    return type.endsWith(QLatin1Char('/') + suffix);
}

void read(ZipArchive& zip, const QString& sheetName, WorkbookRead& result)
{
    QString* error = &result.error;

    QString workbookPart = QStringLiteral("xl/workbook.xml");
    QString ignored;
    if (const auto root = readRelationships(zip, QString(), &ignored)) {
        for (const Relationship& r : *root) {
            if (typeIs(r.type, QLatin1String("officeDocument")))
                workbookPart = r.target;
        }
    }
    if (zip.cancelled())
        return;
    const auto relationships = readRelationships(zip, workbookPart, error);
    if (!relationships)
        return;
    CellStyles styles;
    const auto sheets = readSheetList(zip, workbookPart, &styles.base1904, error);
    if (!sheets)
        return;

    const SheetEntry* wanted = nullptr;
    for (const SheetEntry& s : *sheets) {
        result.sheetNames << s.name;
        if (!wanted && s.name.compare(sheetName, Qt::CaseInsensitive) == 0)
            wanted = &s;
    }
    if (!wanted) {
        result.status = WorkbookRead::Status::NoSheet;
        return;
    }
    const auto target = relationships->constFind(wanted->relationship);
    if (target == relationships->constEnd() || !typeIs(target->type, QLatin1String("worksheet"))) {
        *error = QStringLiteral("\"%1\" bir çalışma sayfası değil.").arg(quotedPiece(wanted->name));
        return;
    }

    // A workbook has one list of shared strings; several relationships may name it, and it is read once.
    QString stringsPart;
    for (const Relationship& r : *relationships) {
        if (!typeIs(r.type, QLatin1String("sharedStrings")))
            continue;
        if (!stringsPart.isEmpty() && stringsPart.compare(r.target, Qt::CaseInsensitive) != 0) {
            *error = QStringLiteral("Dosyada birden çok ortak metin bölümü var (\"%1\", \"%2\"): dosya bozuk.")
                         .arg(quotedPiece(stringsPart), quotedPiece(r.target));
            return;
        }
        stringsPart = r.target;
    }
    QStringList strings;
    if (!stringsPart.isEmpty()) {
        auto read = readSharedStrings(zip, stringsPart, error);
        if (!read)
            return;
        strings = std::move(*read);
    }

    // The cell styles tell dates from numbers; a workbook without them (or whose styles part is missing, as other
    // readers take it) has none.
    for (const Relationship& r : *relationships) {
        if (!typeIs(r.type, QLatin1String("styles")) || !zip.contains(r.target))
            continue;
        auto read = readDateStyles(zip, r.target, error);
        if (!read)
            return;
        styles.dates = std::move(*read);
        break;
    }

    const std::unique_ptr<ZipPartDevice> data = zip.stream(target->target, error);
    if (!data)
        return;
    SheetBuilder builder;
    const CellsRead cells = readCells(*data, target->target, wanted->name, strings, styles, builder, error);
    if (cells == CellsRead::TooLarge)
        result.status = WorkbookRead::Status::TooLarge;
    if (cells != CellsRead::Read)
        return;
    std::optional<Sheet> sheet = builder.build(wanted->name, [&zip] { return zip.keepGoing(); });
    if (!sheet)
        return;
    result.sheet = std::move(*sheet);
    result.status = WorkbookRead::Status::Read;
    result.error.clear();
}

} // namespace

void readXlsx(const QString& path, const QString& sheetName, WorkbookRead& result, const KeepGoing& keepGoing)
{
    ZipArchive zip(path, keepGoing);
    if (!zip.isOpen()) {
        result.error = QStringLiteral("Dosya bozuk ya da bir .xlsx çalışma kitabı değil.");
        return;
    }
    read(zip, sheetName, result);
    if (zip.cancelled()) {
        result.status = WorkbookRead::Status::Cancelled;
        result.sheet = Sheet();
        result.error.clear();
    }
}

} // namespace karven::workbook_detail
