#include "spreadsheet/WorkbookWriter.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>

namespace karven {

namespace {

QString failure(const QString& path, lxw_error code)
{
    return QStringLiteral("Excel dosyası yazılamadı:\n%1\n%2")
        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(code)));
}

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
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook) {
        *error = QStringLiteral("Excel dosyası oluşturulamadı:\n%1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.constData());
    if (!sheet) {
        workbook_close(workbook);
        QFile::remove(path);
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
        QFile::remove(path);
        *error = failure(path, rc);
        return false;
    }
    return true;
}

} // namespace karven
