// .xlsx: a zip of XML parts. The workbook part lists the sheets; its relationships name each sheet's part and
// the shared strings. Cells are read as they are stored, so numbers keep every digit the file holds.
#include "spreadsheet/WorkbookReader.h"

#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QUrl>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace karven::workbook_detail {

namespace {

// No part of a shop's product list comes near this; a larger one is a damaged or hostile file.
constexpr qint64 MaxPartSize = 512ll * 1024 * 1024;

// One part of the zip, inflated as it is read: the worksheet is parsed as it comes, so a sheet refused at its
// first cells is never inflated whole.
class ZipPartDevice final : public QIODevice
{
public:
    ZipPartDevice(unzFile zip, quint64 size) : m_zip(zip), m_size(size) { open(QIODevice::ReadOnly); }
    ~ZipPartDevice() override
    {
        if (!m_closed)
            unzCloseCurrentFile(m_zip);
    }
    bool isSequential() const override { return true; }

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
        if (m_failed)
            return -1;
        const int n = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(maxSize, INT_MAX)));
        if (n < 0) {
            m_failed = true;
            return -1;
        }
        m_read += quint64(n);
        if (m_read > m_size) {
            m_failed = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile m_zip;
    quint64 m_size;
    quint64 m_read = 0;
    bool m_failed = false;
    bool m_closed = false;
};

class ZipArchive
{
public:
    explicit ZipArchive(const QString& path) : m_zip(unzOpen64(QFile::encodeName(path).constData()), &unzClose) {}

    bool isOpen() const { return m_zip != nullptr; }

    // The part's bytes; nothing, with error set, when it is missing or damaged.
    // The part as a device read as it is inflated; nothing, with error set, when it is missing or damaged.
    std::unique_ptr<ZipPartDevice> stream(const QString& name, QString* error)
    {
        const QByteArray key = name.toUtf8();
        unz_file_info64 info{};
        if (unzLocateFile(m_zip.get(), key.constData(), 2) != UNZ_OK) {
            *error = QStringLiteral("\"%1\" bölümü bulunamadı.").arg(name);
            return nullptr;
        }
        if (unzGetCurrentFileInfo64(m_zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > quint64(MaxPartSize) || unzOpenCurrentFile(m_zip.get()) != UNZ_OK) {
            *error = QStringLiteral("\"%1\" bölümü açılamadı.").arg(name);
            return nullptr;
        }
        return std::make_unique<ZipPartDevice>(m_zip.get(), info.uncompressed_size);
    }

    std::optional<QByteArray> read(const QString& name, QString* error)
    {
        const QByteArray key = name.toUtf8();
        if (unzLocateFile(m_zip.get(), key.constData(), 2) != UNZ_OK) {
            *error = QStringLiteral("\"%1\" bölümü bulunamadı.").arg(name);
            return std::nullopt;
        }
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > quint64(MaxPartSize) || unzOpenCurrentFile(m_zip.get()) != UNZ_OK) {
            *error = QStringLiteral("\"%1\" bölümü açılamadı.").arg(name);
            return std::nullopt;
        }
        QByteArray data;
        data.reserve(qsizetype(info.uncompressed_size));
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(m_zip.get(), buffer, sizeof buffer)) > 0) {
            data.append(buffer, n);
            if (data.size() > MaxPartSize)
                break;
        }
        // Closing checks the CRC of everything read; a short or damaged part fails here.
        const int closed = unzCloseCurrentFile(m_zip.get());
        if (n < 0 || closed != UNZ_OK || data.size() != qsizetype(info.uncompressed_size)) {
            *error = QStringLiteral("\"%1\" bölümü bozuk.").arg(name);
            return std::nullopt;
        }
        return data;
    }

private:
    std::unique_ptr<void, int (*)(unzFile)> m_zip;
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
                     .arg(part)
                     .arg(xml.lineNumber());
        return false;
    }
    return true;
}

std::optional<QHash<QString, Relationship>> readRelationships(ZipArchive& zip, const QString& part, QString* error)
{
    const QString name = relationshipsOf(part);
    const std::optional<QByteArray> data = zip.read(name, error);
    if (!data)
        return std::nullopt;
    QHash<QString, Relationship> relationships;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.value(QLatin1String("TargetMode")) != QLatin1String("External")) {
            relationships.insert(a.value(QLatin1String("Id")).toString(),
                                 {a.value(QLatin1String("Type")).toString(),
                                  resolvePart(part, a.value(QLatin1String("Target")).toString())});
        }
    }
    if (!finish(xml, name, error))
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

// The text of a string item (<si>, <is>): its <t> elements, runs included, without phonetic hints. The
// reader stands on the item's start and ends on its end.
QString readStringItem(QXmlStreamReader& xml)
{
    QString text;
    int phonetic = 0;
    const QString item = xml.name().toString();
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
    const std::optional<QByteArray> data = zip.read(part, error);
    if (!data)
        return std::nullopt;
    QStringList strings;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings << readStringItem(xml);
    }
    if (!finish(xml, part, error))
        return std::nullopt;
    return strings;
}

// "BC12" → column 54 (zero-based) and row 11; false when the reference is not one.
bool parseReference(QStringView reference, int* row, int* column)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < reference.size() && reference[i].isLetter() && reference[i].unicode() < 128) {
        c = c * 26 + (reference[i].toUpper().unicode() - 'A' + 1);
        if (c > 16384)
            return false;
        ++i;
    }
    bool ok = false;
    const int r = reference.mid(i).toInt(&ok);
    if (i == 0 || !ok || r < 1 || r > 1048576)
        return false;
    *row = r - 1;
    *column = int(c - 1);
    return true;
}

struct SheetEntry
{
    QString name;
    QString relationship;
};

std::optional<QList<SheetEntry>> readSheetList(ZipArchive& zip, const QString& part, QString* error)
{
    const std::optional<QByteArray> data = zip.read(part, error);
    if (!data)
        return std::nullopt;
    QList<SheetEntry> sheets;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        SheetEntry entry;
        for (const QXmlStreamAttribute& a : xml.attributes()) {
            if (a.name() == QLatin1String("name") && a.namespaceUri().isEmpty())
                entry.name = a.value().toString();
            else if (a.name() == QLatin1String("id") && a.namespaceUri().contains(QLatin1String("relationships")))
                entry.relationship = a.value().toString();
        }
        sheets << entry;
    }
    if (!finish(xml, part, error))
        return std::nullopt;
    return sheets;
}

enum class CellsRead { Read, Failed, TooLarge };

CellsRead readCells(ZipPartDevice& data, const QString& part, const QStringList& strings, SheetBuilder& builder,
                    QString* error)
{
    QXmlStreamReader xml(&data);
    bool worksheet = false;
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("worksheet")) {
            worksheet = true;
        } else if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            row = ok && r >= 1 ? r - 1 : row + 1;
            column = -1;
        } else if (xml.name() == QLatin1String("c")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView reference = a.value(QLatin1String("r"));
            int cellRow = row;
            int cellColumn = column + 1;
            if (!reference.isEmpty() && !parseReference(reference, &cellRow, &cellColumn)) {
                *error = QStringLiteral("\"%1\" bölümünde geçersiz hücre adresi: %2").arg(part, reference);
                return CellsRead::Failed;
            }
            row = std::max(row, cellRow);
            column = cellColumn;
            const QString type = a.value(QLatin1String("t")).toString();

            QString stored;
            QString inlineText;
            bool hasInline = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    stored = xml.readElementText();
                } else if (xml.name() == QLatin1String("is")) {
                    inlineText = readStringItem(xml);
                    hasInline = true;
                } else {
                    xml.skipCurrentElement();
                }
            }

            SheetCell cell;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = stored.toInt(&ok);
                if (!ok || index < 0 || index >= strings.size()) {
                    *error = QStringLiteral("\"%1\" bölümünde geçersiz metin numarası: %2").arg(part, stored);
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
                    *error = QStringLiteral("\"%1\" bölümünde sayı olmayan değer: %2").arg(part, stored);
                    return CellsRead::Failed;
                }
                cell = {SheetCell::Type::Number, *exact};
            }
            if (!builder.set(cellRow, cellColumn, std::move(cell)))
                return CellsRead::TooLarge;
        }
    }
    if (!finish(xml, part, error))
        return CellsRead::Failed;
    if (!data.readWhole()) {
        *error = QStringLiteral("\"%1\" bölümü bozuk.").arg(part);
        return CellsRead::Failed;
    }
    if (!worksheet) {
        *error = QStringLiteral("\"%1\" bir çalışma sayfası değil.").arg(part);
        return CellsRead::Failed;
    }
    return CellsRead::Read;
}

bool typeIs(const QString& type, QLatin1String suffix)
{
    return type.endsWith(QLatin1Char('/') + suffix);
}

} // namespace

void readXlsx(const QString& path, const QString& sheetName, WorkbookRead& result)
{
    ZipArchive zip(path);
    if (!zip.isOpen()) {
        result.error = QStringLiteral("Dosya bozuk ya da bir .xlsx çalışma kitabı değil.");
        return;
    }
    QString* error = &result.error;

    QString workbookPart = QStringLiteral("xl/workbook.xml");
    QString ignored;
    if (const auto root = readRelationships(zip, QString(), &ignored)) {
        for (const Relationship& r : *root) {
            if (typeIs(r.type, QLatin1String("officeDocument")))
                workbookPart = r.target;
        }
    }
    const auto relationships = readRelationships(zip, workbookPart, error);
    if (!relationships)
        return;
    const auto sheets = readSheetList(zip, workbookPart, error);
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
        *error = QStringLiteral("\"%1\" bir çalışma sayfası değil.").arg(wanted->name);
        return;
    }

    QStringList strings;
    for (const Relationship& r : *relationships) {
        if (typeIs(r.type, QLatin1String("sharedStrings"))) {
            const auto read = readSharedStrings(zip, r.target, error);
            if (!read)
                return;
            strings = *read;
        }
    }

    const std::unique_ptr<ZipPartDevice> data = zip.stream(target->target, error);
    if (!data)
        return;
    SheetBuilder builder;
    const CellsRead cells = readCells(*data, target->target, strings, builder, error);
    if (cells == CellsRead::TooLarge)
        result.status = WorkbookRead::Status::TooLarge;
    if (cells != CellsRead::Read)
        return;
    result.sheet = builder.build(wanted->name);
    result.status = WorkbookRead::Status::Read;
    result.error.clear();
}

} // namespace karven::workbook_detail
