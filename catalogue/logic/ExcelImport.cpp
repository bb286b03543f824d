#include "catalogue/logic/ExcelImport.h"

#include "data/ColumnValues.h"
#include "data/Database.h"
#include "data/NameSearch.h"
#include "data/ProductStore.h"
#include "platform/AmountBounds.h"
#include "platform/Settings.h"
#include "report/BuiltinReports.h"
#include "report/ReportTemplateFile.h"
#include "spreadsheet/SpreadsheetOpener.h"

#include <QDir>
#include <QSet>

namespace karven {

namespace {

enum Column { Name, Barcode, Purchase, Sale, Stock, LabelText };

const QString NewGroupName = QStringLiteral("GENEL");
constexpr int NewGroupNumber = 1;
// The boxes of the label set-up start with this text, which names neither a file nor a printer.
const QString EmptyBox = QStringLiteral("BOŞ");

const SheetCell& cellAt(const SheetRow& row, int column)
{
    static const SheetCell empty;
    return column < row.size() ? row.at(column) : empty;
}

// A barcode that reads as a number not above zero ("0", "-5", "000", "0,0"); other text is a barcode as it
// stands.
bool barcodeNotAboveZero(const SheetCell& cell)
{
    if (cell.type != SheetCell::Type::Number && cell.type != SheetCell::Type::Text)
        return false;
    const QString text = cell.value.trimmed();
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    bool digits = false;
    bool nonZero = false;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
            nonZero = nonZero || c != QLatin1Char('0');
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && digits && !separator) {
            separator = true;
            digits = false; // a separator must have digits on both sides
        } else {
            return false;
        }
    }
    return digits && (negative || !nonZero);
}

// The five checks of a row, in their order; the message of the first that fails.
std::optional<QString> rowProblem(const SheetRow& row)
{
    if (cellAt(row, Name).isEmpty())
        return importText::emptyName;
    if (cellAt(row, Barcode).isEmpty())
        return importText::emptyBarcode;
    if (cellAt(row, Purchase).isEmpty())
        return importText::emptyPurchasePrice;
    if (cellAt(row, Sale).isEmpty())
        return importText::emptySalePrice;
    if (barcodeNotAboveZero(cellAt(row, Barcode)))
        return importText::zeroBarcode;
    return std::nullopt;
}

struct ImportedRow
{
    QString name;
    QString barcode;
    Currency purchase;
    Currency sale;
    std::optional<Currency> stock; // empty cell: a new product gets 0, a known one keeps its stock
};

// A number cell of the row within the till's limit for a price or a quantity; nothing, with the reason, for what
// is not one.
std::optional<Currency> amountIn(const SheetCell& cell, const QString& what, bool quantity, QString* reason)
{
    const std::optional<Currency> amount = cell.amount();
    if (!amount) {
        *reason = QStringLiteral("%1 geçerli bir sayı değil: \"%2\" (ondalık ayracı virgüldür, örn. 12,50).")
                      .arg(what, cell.text());
        return amount;
    }
    const QString limit =
        quantity ? bounds::quantityLimitMessage(*amount, what) : bounds::amountLimitMessage(*amount, what);
    if (!limit.isEmpty()) {
        *reason = limit;
        return std::nullopt;
    }
    return amount;
}

std::optional<ImportedRow> readRow(const SheetRow& row, QString* reason)
{
    if (const std::optional<QString> problem = rowProblem(row)) {
        *reason = *problem;
        return std::nullopt;
    }
    ImportedRow imported;
    imported.name = cellAt(row, Name).text();
    imported.barcode = cellAt(row, Barcode).text();
    if (!sql::checkLength(imported.name, 50, QStringLiteral("Ürün adı"), reason) ||
        !sql::checkLength(imported.barcode, 255, QStringLiteral("Barkod"), reason)) {
        return std::nullopt;
    }
    const std::optional<Currency> purchase =
        amountIn(cellAt(row, Purchase), QStringLiteral("Birim alış fiyatı"), false, reason);
    if (!purchase)
        return std::nullopt;
    const std::optional<Currency> sale =
        amountIn(cellAt(row, Sale), QStringLiteral("Birim satış fiyatı"), false, reason);
    if (!sale)
        return std::nullopt;
    imported.purchase = *purchase;
    imported.sale = *sale;
    const SheetCell& stock = cellAt(row, Stock);
    if (!stock.isEmpty()) {
        imported.stock = amountIn(stock, QStringLiteral("Stok miktarı"), true, reason);
        if (!imported.stock)
            return std::nullopt;
    }
    return imported;
}

// The barcode text of every data row.
QStringList barcodes(const Sheet& sheet)
{
    QStringList result;
    result.reserve(sheet.rows.size());
    for (qsizetype r = 1; r < sheet.rows.size(); ++r)
        result << cellAt(sheet.rows.at(r), Barcode).text();
    return result;
}

} // namespace

QString importText::instructions()
{
    return QStringLiteral("xlsx uzantılı dosya seçiminde bilgisayarınızda\r\n"
                          "Office 2007 programı yüklü olmak zorundadır.!\r\n"
                          "Eğer .xls değilde .xls kullanmanız gerekiyorsa örnek dosyayı, LANTIKA Konumundan "
                          "bulabilirsiniz.\r\n"
                          "\r\n"
                          " İLK SATIR BAŞLIK GÖREVİ GÖRMEKTEDİR BOŞ BIRAKINIZ.\r\n"
                          "EXCEL SAYFANIZIN ADI \"Sayfa1\" OLARAK BELİRLEMENİZ GEREKİR.  \r\n"
                          "\r\n"
                          "1.SUTUN Ürün Adını barındırmalıdır. \r\n"
                          "2.SUTUN Ürünün Barkodunu barındırmalıdır. \r\n"
                          "3.SUTUN Ürünün Alış Fiyatını barındırmalıdır.\r\n"
                          "4.SUTUN Ürünün Satış Fiyatını barındırmalıdır.\r\n"
                          "Ürün Barkoda göre kontrol edilir eğer varsa Barkod hariç hepsini günceller.");
}

LabelChoice labelChoice(bool tumu, bool guncellenecekler)
{
    if (tumu && !guncellenecekler)
        return LabelChoice::All;
    if (guncellenecekler && !tumu)
        return LabelChoice::Updates;
    return LabelChoice::None;
}

ExcelImport::ExcelImport(const QSqlDatabase& db) : m_db(db), m_labelLayout(importLabelReport()) {}

void ExcelImport::unload()
{
    m_loaded = false;
    m_updatesFound = false;
    m_sheet = Sheet();
    m_staged.clear();
    m_lastWrite = ImportOutcome();
    m_writtenProducts.clear();
    m_lastWrittenRow.clear();
}

ExcelImport::Load ExcelImport::load(const QString& path, bool labelsWanted)
{
    unload();
    const WorkbookRead read = readWorkbookSheet(path, importText::sheetName);
    if (read.status == WorkbookRead::Status::NoSheet) {
        return {false, true,
                read.error +
                    QStringLiteral("\nDosyadaki sayfalar: %1").arg(read.sheetNames.join(QStringLiteral(", ")))};
    }
    if (read.status != WorkbookRead::Status::Read)
        return {false, true, read.error};
    const QString problem = check(read.sheet, labelsWanted);
    return {problem.isEmpty(), false, problem};
}

QString ExcelImport::check(const Sheet& sheet, bool labelsWanted)
{
    unload();
    m_labelsWanted = labelsWanted;
    for (qsizetype r = 1; r < sheet.rows.size(); ++r) {
        if (const std::optional<QString> problem = rowProblem(sheet.rows.at(r)))
            return *problem;
    }

    bool updatesFound = false;
    QList<StagedLabel> staged;
    if (labelsWanted) {
        QString error;
        const QHash<QString, ProductPrices> known = ProductStore(m_db).byBarcodes(barcodes(sheet), &error);
        if (!error.isEmpty())
            return error;
        QSet<QString> stagedBarcodes;
        for (qsizetype r = 1; r < sheet.rows.size(); ++r) {
            const SheetRow& row = sheet.rows.at(r);
            const QString barcode = cellAt(row, Barcode).text();
            const auto product = known.constFind(barcode);
            const bool exists = product != known.constEnd();
            updatesFound = updatesFound || exists;
            const std::optional<Currency> price = cellAt(row, Sale).amount();
            const bool changes = !exists || !price || *price != product->BirimSatisFiyati;
            if (changes && !stagedBarcodes.contains(barcode)) {
                stagedBarcodes.insert(barcode);
                staged << StagedLabel{barcode, exists};
            }
        }
    }
    m_sheet = sheet;
    m_staged = staged;
    m_updatesFound = updatesFound;
    m_loaded = true;
    return QString();
}

ImportOutcome ExcelImport::write()
{
    ImportOutcome outcome;
    QHash<QString, qint64> written;
    QHash<QString, int> lastRow;
    QString error;
    outcome.committed = Database::transaction(
        m_db,
        [&](QString* failure) {
            ProductStore products(m_db);
            // Looked up once: inside this transaction only the rows below change the catalogue.
            QHash<QString, qint64> existing;
            const QHash<QString, ProductPrices> known = products.byBarcodes(barcodes(m_sheet), failure);
            if (!failure->isEmpty())
                return false;
            for (auto it = known.constBegin(); it != known.constEnd(); ++it)
                existing.insert(it.key(), it->UrunNo);
            for (qsizetype r = 1; r < m_sheet.rows.size(); ++r) {
                const int dataRow = int(r - 1);
                QString reason;
                const std::optional<ImportedRow> row = readRow(m_sheet.rows.at(r), &reason);
                bool added = false;
                qint64 urunNo = 0;
                const bool ok = row && Database::transaction(
                                           m_db,
                                           [&](QString* failure) {
                                               const auto found = existing.constFind(row->barcode);
                                               if (found != existing.constEnd()) {
                                                   urunNo = *found;
                                                   return products.updateImported(urunNo, row->name, row->purchase,
                                                                                  row->sale, row->stock, failure);
                                               }
                                               Product p;
                                               p.SeriNumarasi = row->barcode;
                                               p.UrunAdi = row->name;
                                               p.BirimAlisFiyati = row->purchase;
                                               p.BirimSatisFiyati = row->sale;
                                               p.BirimSatisFiyati2 = row->sale;
                                               p.StoktakiBirimMiktari = row->stock.value_or(Currency());
                                               p.KategoriNo = NewGroupNumber;
                                               p.GrupAdi = NewGroupName;
                                               added = true;
                                               if (!products.insert(p, failure, ProductStore::NameColumns::Later))
                                                   return false;
                                               urunNo = p.UrunNo;
                                               return true;
                                           },
                                           &reason);
                if (!ok) {
                    outcome.refused << ImportOutcome::Refused{dataRow, reason};
                    continue;
                }
                ++(added ? outcome.added : outcome.updated);
                existing.insert(row->barcode, urunNo);
                written.insert(row->barcode, urunNo);
                lastRow.insert(row->barcode, dataRow);
            }
            // The names of every written row at once, before the import commits.
            return refreshProductNameColumns(m_db, failure);
        },
        &error);
    if (!outcome.committed) {
        outcome = ImportOutcome();
        outcome.error = error;
        written.clear();
        lastRow.clear();
    }
    m_lastWrite = outcome;
    m_writtenProducts = written;
    m_lastWrittenRow = lastRow;
    return outcome;
}

QList<QVariantMap> ExcelImport::labelRows(LabelChoice choice) const
{
    QList<QVariantMap> rows;
    if (choice == LabelChoice::None)
        return rows;
    ProductStore products(m_db);
    for (const StagedLabel& label : m_staged) {
        if (choice == LabelChoice::Updates && !label.update)
            continue;
        const auto found = m_writtenProducts.constFind(label.barcode);
        if (found == m_writtenProducts.constEnd())
            continue;
        const std::optional<Product> p = products.byId(*found);
        if (!p)
            continue;
        const SheetRow& row = m_sheet.rows.at(m_lastWrittenRow.value(label.barcode) + 1);
        rows << QVariantMap{
            {QStringLiteral("Alan1"), p->UrunAdi},
            {QStringLiteral("Alan2"), p->SeriNumarasi},
            {QStringLiteral("Alan3"), QVariant::fromValue(p->BirimAlisFiyati)},
            {QStringLiteral("Alan4"), QVariant::fromValue(p->BirimSatisFiyati)},
            {QStringLiteral("Alan5"), QVariant::fromValue(p->StoktakiBirimMiktari)},
            {QStringLiteral("Alan6"), cellAt(row, LabelText).text()},
            {QStringLiteral("Alan7"), QString()},
            {QStringLiteral("Alan8"), QString()},
            {QStringLiteral("Alan9"), QString()},
            {QStringLiteral("Alan10"), label.update ? QStringLiteral("1") : QStringLiteral("0")},
        };
    }
    return rows;
}

QList<SheetRow> ExcelImport::refusedSheet() const
{
    QList<SheetRow> rows;
    rows << SheetRow{
        SheetCell::text(QStringLiteral("Ürün Adı")),           SheetCell::text(QStringLiteral("Barkod")),
        SheetCell::text(QStringLiteral("Birim Alış Fiyatı")),  SheetCell::text(QStringLiteral("Birim Satış Fiyatı")),
        SheetCell::text(QStringLiteral("Stok Birim Miktarı")), SheetCell::text(QStringLiteral("Hata"))};
    for (const ImportOutcome::Refused& refused : m_lastWrite.refused) {
        const SheetRow& row = m_sheet.rows.at(refused.row + 1);
        SheetRow out;
        for (int c = Name; c <= Stock; ++c)
            out << cellAt(row, c);
        out << SheetCell::text(refused.reason);
        rows << out;
    }
    return rows;
}

bool ExcelImport::showRefused(QString* error) const
{
    return showNewWorkbook(QStringLiteral("KaydedilmeyenUrunler"), importText::sheetName, refusedSheet(), error);
}

QString ExcelImport::completionMessage(LabelChoice choice, const ImportOutcome& outcome, bool labelsPrinted)
{
    const bool failures = !outcome.refused.isEmpty();
    const bool nothingWritten = outcome.added + outcome.updated == 0;
    QString text;
    if (failures && nothingWritten) {
        text = QStringLiteral("Hiçbir ürün kaydedilemedi.");
    } else {
        text = QStringLiteral("İşleminiz Başarılı bir şekilde gerçekleştirilmiştir.");
        if (labelsPrinted && choice == LabelChoice::All)
            text += QStringLiteral(" Şimdi Tüm Barkodlar basılmaya başlanacaktır. ");
        else if (labelsPrinted && choice == LabelChoice::Updates)
            text += QStringLiteral(" Şimdi Güncellenen Barkodlar basılmaya başlanacaktır.") +
                    QString(failures ? QStringLiteral(" ") : QString());
    }
    if (failures) {
        text += QStringLiteral("\r\nFAKAT SORUN TEŞKİL EDİP KAYDEDİLMEYEN ÜRÜNLER TESPİT ETTİK. İŞLEM SONRASI EXCEL "
                               "DOSYASI OLARAK SİZE SUNACAĞIZ.\r\nDÜZENLEYİP TEKRAR YÜKLEYİNİZ.");
    }
    text += QStringLiteral("\r\nEklenen ürün: %1, güncellenen ürün: %2, kaydedilmeyen ürün: %3.")
                .arg(outcome.added)
                .arg(outcome.updated)
                .arg(outcome.refused.size());
    return text;
}

QString ExcelImport::setUpLabels(const QString& templateBox, const QString& printerBox)
{
    if (settings::BarkodTasarim.value().isEmpty())
        return QString();
    QString error;
    if (!templateBox.isEmpty() && templateBox != EmptyBox) {
        ReportTemplate loaded = m_labelLayout;
        if (loadReportTemplate(templateBox, &loaded, &error))
            m_labelLayout = loaded;
    }
    m_labelPrinter = printerBox == EmptyBox ? QString() : printerBox;
    return error;
}

ReportData ExcelImport::labelData(LabelChoice choice) const
{
    ReportData data;
    data.addDataSet(reportNames::importLabels, labelRows(choice));
    return data;
}

} // namespace karven
