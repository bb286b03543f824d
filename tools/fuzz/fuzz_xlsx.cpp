// libFuzzer target for the .xlsx reader, run by tools/fuzz.sh. An input that starts as a zip does is
// the workbook file itself; any other input is the XML of a worksheet, put into a small workbook as it is (a
// mutated zip mostly fails its CRC, so the cells' parser is reached this way). Either is read through
// readWorkbookSheet, as the import reads a file.
#include "spreadsheet/WorkbookReader.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <zip.h>

#include <cstddef>
#include <cstdint>

namespace {

const QByteArray Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray Relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

bool addPart(zipFile zip, const char* name, const QByteArray& data)
{
    zip_fileinfo info{};
    return zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, 0, 0) == ZIP_OK &&
           zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) == ZIP_OK &&
           zipCloseFileInZip(zip) == ZIP_OK;
}

// A workbook of one sheet "Sayfa1" holding the given worksheet XML, with two shared strings; stored, not
// deflated, so that writing it costs little.
bool writeWorkbook(const QString& path, const QByteArray& worksheet)
{
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    const bool ok =
        addPart(zip, "xl/workbook.xml",
                "<workbook xmlns=\"" + Main + "\" xmlns:r=\"" + Relationships +
                    "\"><sheets><sheet name=\"Sayfa1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>") &&
        addPart(zip, "xl/_rels/workbook.xml.rels",
                "<Relationships><Relationship Id=\"rId1\" Type=\"" + Relationships +
                    "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + Relationships +
                    "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>") &&
        addPart(zip, "xl/sharedStrings.xml",
                "<sst><si><t>Elma</t></si><si><r><t>Ar</t></r><r><t>mut</t></r></si></sst>") &&
        addPart(zip, "xl/worksheets/sheet1.xml", worksheet);
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace

// The reader's warnings of every damaged input would bury the fuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("girdi.xlsx"));
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (input.startsWith("PK")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            return 0;
    } else if (!writeWorkbook(path, input)) {
        return 0;
    }
    const karven::WorkbookRead read = karven::readWorkbookSheet(path, QStringLiteral("Sayfa1"));
    // What the import does next with a sheet read: every cell present is looked at, by its place.
    for (int r = 0; r < read.sheet.rowCount(); ++r) {
        for (const karven::PlacedCell& placed : read.sheet.rows.at(r))
            (void)read.sheet.cell(r, placed.column).amount();
    }
    return 0;
}
