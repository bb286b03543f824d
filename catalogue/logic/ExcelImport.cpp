#include "catalogue/logic/ExcelImport.h"

#include "catalogue/logic/LabelPrinting.h"

#include "data/ColumnValues.h"
#include "data/Database.h"
#include "data/GroupStore.h"
#include "data/NameSearch.h"
#include "data/ProductStore.h"
#include "platform/AmountBounds.h"
#include "platform/QuotedText.h"
#include "platform/Settings.h"
#include "report/BuiltinReports.h"
#include "report/ReportTemplateFile.h"
#include "spreadsheet/SpreadsheetOpener.h"

#include <QDir>
#include <QLocale>
#include <QSet>

namespace karven {

namespace {

enum Column { Name, Barcode, Purchase, Sale, Stock, LabelText };

// New products go to group 1; its name as the shop ships it, while the group has no row to read it from.
const QString NewGroupName = QStringLiteral("GENEL");
constexpr int NewGroupNumber = 1;
// The refused rows named by their row number in the message; the rest are counted.
constexpr int RowsNamed = 10;
// The name order and search columns of the written rows are brought up to date after this many rows, so that
// the work left after the last row is a moment, not seconds that the progress cannot tell.
constexpr qsizetype NameColumnRows = 256;
// The barcodes of a sheet are looked up this many at a time, and the work's progress asked between: the lookup
// of 200 000 takes a second or more.
constexpr qsizetype LookupSlice = 1000;
// The labels' products are read this many at a time, the progress told between.
constexpr qsizetype LabelSlice = 1000;
// The sheet names a refusal lists: a few names whole, a workbook of thousands cut.
constexpr qsizetype SheetNamesShown = 200;
// The boxes of the label set-up start with this text, which names neither a file nor a printer.
const QString EmptyBox = QStringLiteral("BOŞ");

// The barcode as the scanner will type it: blanks a sheet carries around it would make a product no scan reaches.
QString barcodeOf(const Sheet& sheet, qsizetype row)
{
    return sheet.cell(int(row), Barcode).text().trimmed();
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
std::optional<QString> rowProblem(const Sheet& sheet, qsizetype r)
{
    const int row = int(r);
    if (sheet.cell(row, Name).isEmpty())
        return importText::emptyName;
    if (sheet.cell(row, Barcode).isEmpty())
        return importText::emptyBarcode;
    if (sheet.cell(row, Purchase).isEmpty())
        return importText::emptyPurchasePrice;
    if (sheet.cell(row, Sale).isEmpty())
        return importText::emptySalePrice;
    if (barcodeNotAboveZero(sheet.cell(row, Barcode)))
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

// A number cell of the row within the till's limit for a price or a quantity, and not below zero as stock entry
// takes them (a negative purchase price would sell at a negative cost); nothing, with the reason, for what is not
// one.
std::optional<Currency> amountIn(const SheetCell& cell, const QString& what, bool quantity, QString* reason)
{
    const std::optional<Currency> amount = cell.amount();
    if (cell.type == SheetCell::Type::Date) {
        // A spreadsheet program in a Turkish session makes a date of "1.5" typed for 1,5.
        *reason = QStringLiteral("%1 bir tarih: \"%2\" (\"1.5\" gibi yazılan bir sayıyı hesap tablosu programı "
                                 "tarihe çevirmiş olabilir; ondalık ayracı virgüldür, örn. 12,50).")
                      .arg(what, quotedPiece(cell.text()));
        return std::nullopt;
    }
    if (!amount) {
        *reason = QStringLiteral("%1 geçerli bir sayı değil: \"%2\" (ondalık ayracı virgüldür, örn. 12,50).")
                      .arg(what, quotedPiece(cell.text()));
        return amount;
    }
    if (amount->isNegative()) {
        *reason = QStringLiteral("%1 sıfırdan küçük olamaz: \"%2\".").arg(what, quotedPiece(cell.text()));
        return std::nullopt;
    }
    const QString limit =
        quantity ? bounds::quantityLimitMessage(*amount, what) : bounds::amountLimitMessage(*amount, what);
    if (!limit.isEmpty()) {
        *reason = limit;
        return std::nullopt;
    }
    return amount;
}

// The first cell of the row whose value is an error ("#DIV/0!") or could not be read, among the columns stored with
// the product: the row is refused naming it, never read as empty or as the error's text. The label column is only
// printed, and shows what the cell shows.
std::optional<QString> errorCellProblem(const Sheet& sheet, int row)
{
    static const QString Titles[] = {QStringLiteral("Ürün adı"), QStringLiteral("Barkod"),
                                     QStringLiteral("Birim alış fiyatı"), QStringLiteral("Birim satış fiyatı"),
                                     QStringLiteral("Stok miktarı")};
    for (int c = Name; c <= Stock; ++c) {
        const SheetCell& cell = sheet.cell(row, c);
        if (cell.type != SheetCell::Type::Error)
            continue;
        if (cell.value.isEmpty())
            return QStringLiteral("%1 hücresinin değeri okunamadı.").arg(Titles[c]);
        return QStringLiteral("%1 hücresinde bir hata değeri var: \"%2\".").arg(Titles[c], quotedPiece(cell.value));
    }
    return std::nullopt;
}

std::optional<ImportedRow> readRow(const Sheet& sheet, qsizetype r, QString* reason)
{
    if (const std::optional<QString> problem = rowProblem(sheet, r)) {
        *reason = *problem;
        return std::nullopt;
    }
    const int row = int(r);
    if (const std::optional<QString> problem = errorCellProblem(sheet, row)) {
        *reason = *problem;
        return std::nullopt;
    }
    ImportedRow imported;
    imported.name = sheet.cell(row, Name).text();
    imported.barcode = barcodeOf(sheet, r);
    if (imported.barcode.isEmpty()) {
        *reason = QStringLiteral("Barkod yalnızca boşluktan oluşuyor.");
        return std::nullopt;
    }
    if (!sql::checkLength(imported.name, 50, QStringLiteral("Ürün adı"), reason) ||
        !sql::checkLength(imported.barcode, 255, QStringLiteral("Barkod"), reason)) {
        return std::nullopt;
    }
    const std::optional<Currency> purchase =
        amountIn(sheet.cell(row, Purchase), QStringLiteral("Birim alış fiyatı"), false, reason);
    if (!purchase)
        return std::nullopt;
    const std::optional<Currency> sale =
        amountIn(sheet.cell(row, Sale), QStringLiteral("Birim satış fiyatı"), false, reason);
    if (!sale)
        return std::nullopt;
    imported.purchase = *purchase;
    imported.sale = *sale;
    const SheetCell& stock = sheet.cell(row, Stock);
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
        result << barcodeOf(sheet, r);
    return result;
}

// The products some of the barcodes name, looked up a slice at a time; keepGoing is asked between the slices and
// stops the lookup (*stopped set, nothing found).
QHash<QString, ProductPrices> knownProducts(const QSqlDatabase& db, const QStringList& barcodes,
                                            const std::function<bool()>& keepGoing, bool* stopped, QString* error)
{
    const ProductStore products(db);
    QHash<QString, ProductPrices> known;
    for (qsizetype start = 0; start < barcodes.size(); start += LookupSlice) {
        if (start > 0 && keepGoing && !keepGoing()) {
            *stopped = true;
            return {};
        }
        known.insert(products.byBarcodes(barcodes.mid(start, LookupSlice), error));
        if (!error->isEmpty())
            return {};
    }
    return known;
}

// "4, 9, 12" or "2, 3, … 11 ve 3 satır daha": the refused rows by their number in the worksheet.
QString sheetRowNumbers(const Sheet& sheet, const QList<ImportOutcome::Refused>& refused)
{
    QStringList numbers;
    for (qsizetype i = 0; i < refused.size() && i < RowsNamed; ++i)
        numbers << QString::number(sheet.firstRow + refused.at(i).row + 2);
    QString text = numbers.join(QStringLiteral(", "));
    if (refused.size() > RowsNamed)
        text += QStringLiteral(" ve %1 satır daha").arg(refused.size() - RowsNamed);
    return text;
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

ExcelImport::Load ExcelImport::load(const QString& path, bool labelsWanted, const KeepGoing& keepGoing)
{
    unload();
    const WorkbookRead read = readWorkbookSheet(path, importText::sheetName, keepGoing);
    if (read.status == WorkbookRead::Status::Cancelled)
        return {false, false, true, importText::cancelled};
    if (read.status == WorkbookRead::Status::NoSheet) {
        return {false, true, false,
                read.error + QStringLiteral("\nDosyadaki sayfalar: %1")
                                 .arg(quotedPiece(read.sheetNames.join(QStringLiteral(", ")), SheetNamesShown))};
    }
    if (read.status != WorkbookRead::Status::Read)
        return {false, true, false, read.error};
    // The barcode lookup of a long sheet takes a second or more: the read's progress answers during it too.
    bool stopped = false;
    const QString problem = check(read.sheet, labelsWanted, keepGoing, &stopped);
    if (stopped)
        return {false, false, true, importText::cancelled};
    return {problem.isEmpty(), false, false, problem};
}

QString ExcelImport::check(const Sheet& sheet, bool labelsWanted, const KeepGoing& keepGoing, bool* stopped)
{
    bool stopHere = false;
    if (!stopped)
        stopped = &stopHere;
    unload();
    m_labelsWanted = labelsWanted;
    for (qsizetype r = 1; r < sheet.rows.size(); ++r) {
        if (const std::optional<QString> problem = rowProblem(sheet, r))
            return *problem;
    }

    bool updatesFound = false;
    QList<StagedLabel> staged;
    if (labelsWanted) {
        QString error;
        const QHash<QString, ProductPrices> known = knownProducts(m_db, barcodes(sheet), keepGoing, stopped, &error);
        if (*stopped)
            return importText::cancelled;
        if (!error.isEmpty())
            return error;
        QSet<QString> stagedBarcodes;
        for (qsizetype r = 1; r < sheet.rows.size(); ++r) {
            const QString barcode = barcodeOf(sheet, r);
            const auto product = known.constFind(barcode);
            const bool exists = product != known.constEnd();
            updatesFound = updatesFound || exists;
            const std::optional<Currency> price = sheet.cell(int(r), Sale).amount();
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

ImportOutcome ExcelImport::write(const Progress& progress)
{
    ImportOutcome outcome;
    QHash<QString, qint64> written;
    QHash<QString, int> lastRow;
    QString error;
    const int total = dataRowCount();
    outcome.committed = Database::transaction(
        m_db,
        [&](QString* failure) {
            ProductStore products(m_db);
            // New products take group 1's name as it is now, so a renamed group stays one name.
            const std::optional<FreePriceGroup> group = GroupStore(m_db).byId(NewGroupNumber, failure);
            if (!failure->isEmpty())
                return false;
            const QString groupName = group ? group->KategoriAdi : NewGroupName;
            // Looked up once: inside this transaction only the rows below change the catalogue. The progress
            // answers during the lookup and may stop it.
            QHash<QString, qint64> existing;
            bool stopped = false;
            const QHash<QString, ProductPrices> known = knownProducts(
                m_db, barcodes(m_sheet), [&] { return !progress || progress(0, total); }, &stopped, failure);
            if (stopped) {
                outcome.cancelled = true;
                return false;
            }
            if (!failure->isEmpty())
                return false;
            for (auto it = known.constBegin(); it != known.constEnd(); ++it)
                existing.insert(it.key(), it->UrunNo);
            qsizetype namesPending = 0;
            for (qsizetype r = 1; r < m_sheet.rows.size(); ++r) {
                const int dataRow = int(r - 1);
                if (progress && !progress(dataRow, total)) {
                    outcome.cancelled = true;
                    return false;
                }
                QString reason;
                const std::optional<ImportedRow> row = readRow(m_sheet, r, &reason);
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
                                               p.GrupAdi = groupName;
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
                // Outside the row's savepoint: the search index takes the rows in batches.
                if (++namesPending == NameColumnRows) {
                    if (!refreshProductNameColumns(m_db, failure))
                        return false;
                    namesPending = 0;
                }
            }
            // The last step may still be cancelled: nothing is committed before it answers.
            if (progress && !progress(total, total)) {
                outcome.cancelled = true;
                return false;
            }
            // The names of the rows since the last batch, before the import commits.
            return refreshProductNameColumns(m_db, failure);
        },
        &error);
    if (!outcome.committed) {
        const bool cancelled = outcome.cancelled;
        outcome = ImportOutcome();
        outcome.cancelled = cancelled;
        outcome.error = cancelled ? importText::cancelled : error;
        written.clear();
        lastRow.clear();
    }
    m_lastWrite = outcome;
    m_writtenProducts = written;
    m_lastWrittenRow = lastRow;
    return outcome;
}

namespace {

// One label of the import's label report: the product as written, the sheet's label text, whether it was an update.
QVariantMap labelRow(const Product& p, const QString& text, bool update)
{
    return {
        {QStringLiteral("Alan1"), p.UrunAdi},
        {QStringLiteral("Alan2"), p.SeriNumarasi},
        {QStringLiteral("Alan3"), QVariant::fromValue(p.BirimAlisFiyati)},
        {QStringLiteral("Alan4"), QVariant::fromValue(p.BirimSatisFiyati)},
        {QStringLiteral("Alan5"), QVariant::fromValue(p.StoktakiBirimMiktari)},
        {QStringLiteral("Alan6"), text},
        {QStringLiteral("Alan7"), QString()},
        {QStringLiteral("Alan8"), QString()},
        {QStringLiteral("Alan9"), QString()},
        {QStringLiteral("Alan10"), update ? QStringLiteral("1") : QStringLiteral("0")},
    };
}

} // namespace

QList<QVariantMap> ExcelImport::labelRows(LabelChoice choice, const LabelProgress& progress) const
{
    QList<QVariantMap> rows;
    if (choice == LabelChoice::None)
        return rows;
    QList<std::pair<const StagedLabel*, qint64>> wanted;
    for (const StagedLabel& label : m_staged) {
        if (choice == LabelChoice::Updates && !label.update)
            continue;
        const auto found = m_writtenProducts.constFind(label.barcode);
        if (found != m_writtenProducts.constEnd())
            wanted << std::pair{&label, *found};
    }
    // The products are read a slice at a time, many to a statement: one by one, a long sheet's would take many
    // seconds.
    const ProductStore products(m_db);
    rows.reserve(wanted.size());
    for (qsizetype start = 0; start < wanted.size(); start += LabelSlice) {
        if (progress)
            progress(int(start), int(wanted.size()));
        const qsizetype end = std::min(wanted.size(), start + LabelSlice);
        QList<qint64> urunNos;
        urunNos.reserve(end - start);
        for (qsizetype i = start; i < end; ++i)
            urunNos << wanted.at(i).second;
        const QHash<qint64, Product> written = products.labelsByIds(urunNos);
        for (qsizetype i = start; i < end; ++i) {
            const auto& [label, urunNo] = wanted.at(i);
            const auto p = written.constFind(urunNo);
            if (p == written.constEnd())
                continue;
            const int row = m_lastWrittenRow.value(label->barcode) + 1;
            rows << labelRow(*p, m_sheet.cell(row, LabelText).text(), label->update);
        }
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
        SheetRow out;
        for (int c = Name; c <= Stock; ++c)
            out << m_sheet.cell(refused.row + 1, c);
        out << SheetCell::text(refused.reason);
        rows << out;
    }
    return rows;
}

QString ExcelImport::writeRefused(QString* error) const
{
    return writeNewWorkbook(QStringLiteral("KaydedilmeyenUrunler"), importText::sheetName, refusedSheet(), error);
}

bool ExcelImport::openRefused(const QString& path, QString* error)
{
    return SpreadsheetOpener::instance().open(path, error);
}

QString ExcelImport::refusedRowNumbers() const
{
    return sheetRowNumbers(m_sheet, m_lastWrite.refused);
}

QString ExcelImport::completionMessage(LabelChoice choice, const ImportOutcome& outcome, bool labelsPrinted,
                                       const RefusedPlace& refused)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    if (outcome.refused.isEmpty()) {
        QString text = QStringLiteral("İşleminiz Başarılı bir şekilde gerçekleştirilmiştir.");
        if (labelsPrinted && choice == LabelChoice::All)
            text += QStringLiteral(" Şimdi Tüm Barkodlar basılmaya başlanacaktır. ");
        else if (labelsPrinted && choice == LabelChoice::Updates)
            text += QStringLiteral(" Şimdi Güncellenen Barkodlar basılmaya başlanacaktır.");
        return text + QStringLiteral("\r\nEklenen ürün: %1, güncellenen ürün: %2, kaydedilmeyen ürün: 0.")
                          .arg(turkish.toString(outcome.added), turkish.toString(outcome.updated));
    }
    // Some rows were refused: the counts come first, never the success sentence.
    const int written = outcome.added + outcome.updated;
    QString text;
    if (written == 0) {
        text = QStringLiteral("Hiçbir ürün kaydedilmedi: %1 satırın hiçbiri yazılamadı.")
                   .arg(turkish.toString(outcome.refused.size()));
    } else {
        text = QStringLiteral("%1 ürün kaydedildi (eklenen: %2, güncellenen: %3), %4 satır kaydedilmedi.")
                   .arg(turkish.toString(written), turkish.toString(outcome.added), turkish.toString(outcome.updated),
                        turkish.toString(outcome.refused.size()));
        if (labelsPrinted && choice == LabelChoice::All)
            text += QStringLiteral(" Şimdi kaydedilen ürünlerin barkodları basılmaya başlanacaktır.");
        else if (labelsPrinted && choice == LabelChoice::Updates)
            text += QStringLiteral(" Şimdi güncellenen ürünlerin barkodları basılmaya başlanacaktır.");
    }
    if (!refused.rows.isEmpty())
        text += QStringLiteral("\r\nKaydedilmeyen satırlar (Excel'deki satır numaraları): %1").arg(refused.rows);
    if (!refused.file.isEmpty()) {
        text += QStringLiteral("\r\nBu satırlar nedenleriyle birlikte şu Excel dosyasına yazıldı ve şimdi "
                               "açılacak:\r\n%1\r\nDÜZENLEYİP TEKRAR YÜKLEYİNİZ.")
                    .arg(quotedPath(QDir::toNativeSeparators(refused.file)));
    } else if (!refused.fileError.isEmpty()) {
        text += QStringLiteral("\r\nBu satırların Excel dosyası yazılamadı:\r\n%1").arg(refused.fileError);
    }
    return text;
}

QString ExcelImport::setUpLabels(const QString& templateBox, const QString& printerBox)
{
    if (settings::BarkodTasarim.value().isEmpty())
        return QString();
    QString error;
    if (!templateBox.isEmpty() && templateBox != EmptyBox) {
        ReportTemplate loaded = m_labelLayout;
        // Laid out over one made-up label before it is kept, as a label template chosen elsewhere.
        if (loadReportTemplate(templateBox, &loaded, &error) &&
            labelLaysOut(loaded, labelData({labelRow(labelSampleProduct(), QString(), false)}),
                         QStringLiteral("\"%1\" etiket tasarımı").arg(quotedPath(templateBox)), &error))
            m_labelLayout = loaded;
    }
    m_labelPrinter = printerBox == EmptyBox ? QString() : printerBox;
    return error;
}

ReportData ExcelImport::labelData(const QList<QVariantMap>& rows)
{
    ReportData data;
    data.addDataSet(reportNames::importLabels, rows);
    return data;
}

} // namespace karven
