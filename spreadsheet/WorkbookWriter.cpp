#include "spreadsheet/WorkbookWriter.h"

#include "platform/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace karven {

namespace {

QString failure(const QString& path, lxw_error code)
{
    // The library's texts are English: its code goes to the user, the text to the log.
    qWarning("xlsxwriter: %s", lxw_strerror(code));
    return QStringLiteral("Excel dosyası oluşturulamadı:\n%1\nGeçici çalışma kitabı yazılamadı (hata kodu %2).")
        .arg(QDir::toNativeSeparators(path))
        .arg(int(code));
}

bool buildWorkbook(const QString& path, const QString& file, const QString& sheetName, const QList<SheetRow>& rows,
                   QString* error);

} // namespace

double fittedColumnWidth(int longestText)
{
    // Letters run a little wider than digits; a margin keeps the text off the next column.
    constexpr double Minimum = 8.43;
    constexpr double Maximum = 100;
    return std::clamp(longestText * 1.15 + 2, Minimum, Maximum);
}

bool writeWorkbook(const QString& path, const QString& sheetName, const QList<SheetRow>& rows, QString* error)
{
    // The library opens the path it is given itself: it builds a scratch copy, which then replaces the
    // workbook whole through the program's file writer.
    const QTemporaryDir scratch;
    const QString built = scratch.filePath(QStringLiteral("kitap.xlsx"));
    if (!scratch.isValid()) {
        *error = QStringLiteral("Excel dosyası oluşturulamadı:\n%1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!buildWorkbook(path, built, sheetName, rows, error))
        return false;
    QFile file(built);
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QString failure;
    if (content.isEmpty()) {
        *error = QStringLiteral("Excel dosyası oluşturulamadı:\n%1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!writeFileWhole(path, content, &failure)) {
        *error = QStringLiteral("Excel dosyası yazılamadı:\n%1").arg(failure);
        return false;
    }
    return true;
}

namespace {

// path is the workbook as the user knows it, for messages; file the scratch copy the library writes.
bool buildWorkbook(const QString& path, const QString& file, const QString& sheetName, const QList<SheetRow>& rows,
                   QString* error)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    if (!workbook) {
        *error = QStringLiteral("Excel dosyası oluşturulamadı:\n%1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.constData());
    if (!sheet) {
        workbook_close(workbook);
        *error = QStringLiteral("Excel sayfası oluşturulamadı: %1").arg(sheetName);
        return false;
    }

    QList<int> widths;
    lxw_error rc = LXW_NO_ERROR;
    for (qsizetype r = 0; r < rows.size() && rc == LXW_NO_ERROR; ++r) {
        const SheetRow& row = rows.at(r);
        if (widths.size() < row.size())
            widths.resize(row.size(), 0);
        for (qsizetype c = 0; c < row.size() && rc == LXW_NO_ERROR; ++c) {
            const SheetCell& cell = row.at(c);
            const auto rowIndex = lxw_row_t(r);
            const auto columnIndex = lxw_col_t(c);
            switch (cell.type) {
            case SheetCell::Type::Empty:
                continue;
            case SheetCell::Type::Number:
                rc = worksheet_write_number(sheet, rowIndex, columnIndex, cell.value.toDouble(), nullptr);
                break;
            case SheetCell::Type::Boolean:
                rc = worksheet_write_boolean(sheet, rowIndex, columnIndex, cell.value == QLatin1String("1"), nullptr);
                break;
            case SheetCell::Type::Text:
            case SheetCell::Type::Error:
                if (cell.value.isEmpty())
                    continue;
                rc = worksheet_write_string(sheet, rowIndex, columnIndex, cell.value.toUtf8().constData(), nullptr);
                break;
            }
            widths[c] = std::max(widths[c], int(cell.text().size()));
        }
    }
    for (qsizetype c = 0; c < widths.size() && rc == LXW_NO_ERROR; ++c)
        rc = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), fittedColumnWidth(widths.at(c)), nullptr);

    const lxw_error closed = workbook_close(workbook);
    if (rc == LXW_NO_ERROR)
        rc = closed;
    if (rc != LXW_NO_ERROR) {
        *error = failure(path, rc);
        return false;
    }
    return true;
}

} // namespace

} // namespace karven
