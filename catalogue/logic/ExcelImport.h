#pragma once

#include "platform/Currency.h"
#include "report/ReportData.h"
#include "report/ReportTemplate.h"
#include "spreadsheet/WorkbookReader.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <optional>

namespace karven {

// Texts of the Excel import window that its logic decides on.
namespace importText {
inline const QString sheetName = QStringLiteral("Sayfa1");
inline const QString busy = QStringLiteral("Aktif Bir işleminiz bulunmktadır.");
inline const QString noData = QStringLiteral("Lütfen önce excel verisi ekleyiniz.");
inline const QString chooseLabels =
    QStringLiteral("Lütfen Hangi barkodların basılacağını seçin. Örneğin Tümü ya da Güncellenecekler.");
inline const QString emptyName =
    QStringLiteral("Ürün Adı Boş Ürün ya da Ürünler mevcut Lütfen Excel dosyanızı kontrol edip tekrar deneyiniz.");
inline const QString emptyBarcode =
    QStringLiteral("Barkodu Boş Ürün ya da Ürünler mevcut Lütfen Excel dosyanızı kontrol edip tekrar deneyiniz.");
inline const QString emptyPurchasePrice = QStringLiteral(
    "Ürün Alış Fiyatı Boş Ürün ya da Ürünler mevcut Lütfen Excel dosyanızı kontrol edip tekrar deneyiniz.");
inline const QString emptySalePrice = QStringLiteral(
    "Ürün Satış Fiyatı Boş Ürün ya da Ürünler mevcut Lütfen Excel dosyanızı kontrol edip tekrar deneyiniz.");
inline const QString zeroBarcode = QStringLiteral(
    "Barkodu 0 (Sıfır) a eşit, Ürün ya da Ürünler mevcut Lütfen Excel dosyanızı kontrol edip tekrar deneyiniz.");
inline const QString cancelled = QStringLiteral("Aktarma iptal edildi. Hiçbir ürün kaydedilmedi.");
// The instructions of "Kullanım Talimatları".
QString instructions();
} // namespace importText

// Which staged labels the two check boxes ask for: "Tümü" alone, "Güncellenecekler" alone, or none.
enum class LabelChoice { None, All, Updates };
LabelChoice labelChoice(bool tumu, bool guncellenecekler);

// A label staged by the sheet check, one per barcode in sheet order: a new product, or a known one whose sale
// price the sheet changes.
struct StagedLabel
{
    QString barcode;
    bool update = false; // "1": known product with a new price; "0": new product
};

// What one write run did. Nothing at all was written when committed is false.
struct ImportOutcome
{
    struct Refused
    {
        int row = 0; // data row, 0 for the first row under the header
        QString reason;
    };

    bool committed = false;
    bool cancelled = false; // stopped by the user: nothing was written
    QString error;
    int added = 0;
    int updated = 0;
    QList<Refused> refused;
};

// The Excel import: a sheet "Sayfa1" is read and checked, then written into Urunler as often as the user asks;
// the labels of the written products and a workbook of the refused rows follow each write. Columns by position:
// name, barcode, purchase price, sale price, stock, a text for the labels; the first row is the header.
class ExcelImport
{
public:
    explicit ExcelImport(const QSqlDatabase& db);

    // Reads the workbook's "Sayfa1" and checks it. Not loaded: the message to show (a check's message, why
    // the file could not be read, or that the user stopped the read), and no sheet is loaded. keepGoing is
    // asked while the workbook is read (readWorkbookSheet) and its barcodes looked up; false stops the read.
    struct Load
    {
        bool loaded = false;
        bool unreadable = false; // the file, not a row, is at fault
        bool cancelled = false;  // keepGoing said false
        QString message;
    };
    Load load(const QString& path, bool labelsWanted, const KeepGoing& keepGoing = {});
    // Checks a sheet already read. Every row goes through the five checks; with labels wanted, new products
    // and known ones whose sale price changes are staged for labels. The first failing row refuses the sheet.
    // keepGoing is asked during the barcode lookup; false there stops it (*stopped set, nothing loaded).
    QString check(const Sheet& sheet, bool labelsWanted, const KeepGoing& keepGoing = {}, bool* stopped = nullptr);
    void unload();

    bool isLoaded() const { return m_loaded; }
    const Sheet& sheet() const { return m_sheet; }
    int dataRowCount() const { return m_loaded ? std::max(0, int(m_sheet.rows.size()) - 1) : 0; }
    bool labelsWanted() const { return m_labelsWanted; }
    // A row of the sheet names a product that already exists ("Güncellenecekler" is offered).
    bool updatesFound() const { return m_updatesFound; }
    const QList<StagedLabel>& staged() const { return m_staged; }

    // Asked before each data row (done rows, all rows) and once more before the commit; false stops the write
    // and nothing is written.
    using Progress = std::function<bool(int done, int total)>;

    // Writes every data row in one transaction, a savepoint per row: a new barcode adds a product (into group
    // 1, under the group's name as it is now), a known one changes its name, prices and (when given) stock. A
    // row that cannot be written (as stock entry refuses it: a price or stock below zero or beyond the bounds)
    // is refused with its reason and the others go on. Barcodes are taken without blanks around them.
    ImportOutcome write(const Progress& progress = {});
    const ImportOutcome& lastWrite() const { return m_lastWrite; }

    // Told how many of all labels are read (done, total) now and then while labelRows reads them. The read
    // cannot be stopped: the labels of a write come whole.
    using LabelProgress = std::function<void(int done, int total)>;
    // The staged labels of products the last write wrote, with their values as written, for the choice;
    // the rows of data set "frxDBDatasetTABLE1" ("Alan1" name … "Alan6" label text, "Alan10" "0"/"1").
    QList<QVariantMap> labelRows(LabelChoice choice, const LabelProgress& progress = {}) const;

    // The refused rows of the last write in the import layout, so they can be mended and imported again:
    // a header, then name, barcode, purchase price, sale price, stock as the sheet had them, and the reason.
    QList<SheetRow> refusedSheet() const;
    // The refused rows written as a new workbook; its path, or empty with a Turkish error.
    QString writeRefused(QString* error) const;
    // Opens that workbook with the spreadsheet program; false with a Turkish error.
    static bool openRefused(const QString& path, QString* error);
    // The worksheet row numbers of the last write's refused rows: "4, 9" or "4, … ve 3 satır daha".
    QString refusedRowNumbers() const;

    // Where the refused rows of a write are: their row numbers in the sheet, and the workbook they were
    // written to (or why it could not be).
    struct RefusedPlace
    {
        QString rows;
        QString file;
        QString fileError;
    };
    // The message after a write. Without refused rows: the sentence for the choice and the counts. With them:
    // never the success sentence, but how many rows were written and refused, and where the refused ones are.
    static QString completionMessage(LabelChoice choice, const ImportOutcome& outcome, bool labelsPrinted,
                                     const RefusedPlace& refused = {});

    // The label layout and printer: the built-in label on the default printer, until the settings value
    // "BarkodTasarim" (LANTIKA) lets the two boxes of the window name a template file and a printer.
    // Empty, or the text of a template that could not be loaded (the layout in force stays).
    QString setUpLabels(const QString& templateBox, const QString& printerBox);
    const ReportTemplate& labelLayout() const { return m_labelLayout; }
    const QString& labelPrinter() const { return m_labelPrinter; }
    // Label rows (labelRows()) as the label report's data set; printed as one job, one label a page.
    static ReportData labelData(const QList<QVariantMap>& rows);

private:
    QSqlDatabase m_db;
    bool m_loaded = false;
    bool m_labelsWanted = false;
    bool m_updatesFound = false;
    Sheet m_sheet;
    QList<StagedLabel> m_staged;
    ImportOutcome m_lastWrite;
    // Of the last write: the product each written barcode ended on, and its last written row.
    QHash<QString, qint64> m_writtenProducts;
    QHash<QString, int> m_lastWrittenRow;
    ReportTemplate m_labelLayout;
    QString m_labelPrinter;
};

} // namespace karven
