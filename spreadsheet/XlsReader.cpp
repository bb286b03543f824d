// .xls (Excel 97-2003) through freexl.
#include "spreadsheet/WorkbookReader.h"

#include <QFile>

#include <freexl.h>

namespace karven::workbook_detail {

namespace {

QString freexlError(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("Bellek yetmedi.");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return QStringLiteral("Dosya bir .xls çalışma kitabı değil.");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("Dosyanın karakter kümesi okunamadı.");
    default:
        return QStringLiteral("Dosya bozuk (hata %1).").arg(code);
    }
}

class XlsHandle
{
public:
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void** out() { return &m_handle; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

} // namespace

void readXls(const QString& path, const QString& sheetName, WorkbookRead& result)
{
    XlsHandle handle;
    int rc = freexl_open(QFile::encodeName(path).constData(), handle.out());
    if (rc != FREEXL_OK) {
        result.error = freexlError(rc);
        return;
    }
    unsigned int info = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info != FREEXL_BIFF_PLAIN) {
        result.error = QStringLiteral("Dosya parola ile korunuyor.");
        return;
    }
    unsigned int sheetCount = 0;
    if ((rc = freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount)) != FREEXL_OK) {
        result.error = freexlError(rc);
        return;
    }

    int wanted = -1;
    QString wantedName;
    for (unsigned int i = 0; i < sheetCount; ++i) {
        const char* name = nullptr;
        if ((rc = freexl_get_worksheet_name(handle.get(), quint16(i), &name)) != FREEXL_OK) {
            result.error = freexlError(rc);
            return;
        }
        const QString text = QString::fromUtf8(name);
        result.sheetNames << text;
        if (wanted < 0 && text.compare(sheetName, Qt::CaseInsensitive) == 0) {
            wanted = int(i);
            wantedName = text;
        }
    }
    if (wanted < 0) {
        result.status = WorkbookRead::Status::NoSheet;
        return;
    }

    unsigned int rows = 0;
    unsigned short columns = 0;
    if ((rc = freexl_select_active_worksheet(handle.get(), quint16(wanted))) != FREEXL_OK ||
        (rc = freexl_worksheet_dimensions(handle.get(), &rows, &columns)) != FREEXL_OK) {
        result.error = freexlError(rc);
        return;
    }
    SheetBuilder builder;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if ((rc = freexl_get_cell_value(handle.get(), r, c, &value)) != FREEXL_OK) {
                result.error = freexlError(rc);
                return;
            }
            SheetCell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell = SheetCell::number(QString::number(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                cell = SheetCell::number(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell = SheetCell::text(QString::fromUtf8(value.value.text_value));
                break;
            default:
                break;
            }
            if (!builder.set(int(r), int(c), std::move(cell))) {
                result.status = WorkbookRead::Status::TooLarge;
                return;
            }
        }
    }
    result.sheet = builder.build(wantedName);
    result.status = WorkbookRead::Status::Read;
    result.error.clear();
}

} // namespace karven::workbook_detail
