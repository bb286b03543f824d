#pragma once

#include "catalogue/logic/ExcelImport.h"

#include <QSqlDatabase>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace karven {

class SheetModel;
class WorkProgress;

// "EXCELDEN İÇERİ AKTAR": products from the sheet "Sayfa1" of a workbook into the catalogue. A sheet is chosen,
// shown and checked, then written as often as the user presses the write button; labels of the written
// products and a workbook of the refused rows follow each write. A stay-on-top tool window, not modal; the
// opener (the product browser) stays disabled while it is open and re-reads its list when it closes (closed()).
class TFormExcelAktar : public QWidget
{
    Q_OBJECT

public:
    // The browser's "Excel'den Aktar" creates it with itself as opener and shows it.
    explicit TFormExcelAktar(const QSqlDatabase& db, QWidget* opener = nullptr);

    // Labels wanted: the answer to the label question of the last file choice.
    bool barkodbasilacak = false;

    void BitBtn18Click();
    void BitBtn14Click();
    void BitBtn15Click();
    void BitBtn16Click();
    void BitBtn23Click();
    void BitBtn24Click();
    void TumBARKODClick();
    void GuncelBARKODClick();
    void kapatClick();

    const ExcelImport& import() const { return m_import; }

signals:
    // The window is closing: the opener re-reads its list.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(QWidget* opener);
    void loadWorkbook(const QString& filter);
    // The read with a progress that can stop it (nothing is loaded then).
    ExcelImport::Load loadWithProgress(const QString& path);
    // The write with a progress that can cancel it (nothing is written then).
    ImportOutcome writeWithProgress();
    // The labels of the last write for the choice, with a progress that cannot stop the read.
    QList<QVariantMap> labelsWithProgress(LabelChoice chosen);
    // A close asked for while a work of the window ran is done now that the work has returned: true then, and the
    // caller shows nothing more.
    bool closedAfterWork();
    void setUpGrid();
    LabelChoice choice() const;
    // The label set-up; a template file that cannot be loaded is said, and the layout in force stays.
    void setUpLabels();
    // The label rows read for the message, printed without reading them again.
    void printLabels(const QList<QVariantMap>& labels);
    // The two print buttons: the staged labels of the choice, when that is what the boxes ask for.
    void printButton(LabelChoice printed);

    ExcelImport m_import;
    // The progress of the read, write, label read or label print running now: while it is set, the window stays and
    // starts nothing else.
    WorkProgress* m_work = nullptr;
    bool m_closeWanted = false;
    SheetModel* m_model = nullptr;

    QLabel* Label1 = nullptr;
    QPushButton* BitBtn18 = nullptr;
    QPushButton* BitBtn14 = nullptr;
    QPushButton* BitBtn15 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BitBtn16 = nullptr;
    QLabel* Label3 = nullptr;
    QCheckBox* TumBARKOD = nullptr;
    QCheckBox* GuncelBARKOD = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* ComboBox18 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* ComboBox17 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* BitBtn23 = nullptr;
    QPushButton* BitBtn24 = nullptr;
    QPushButton* BitBtn21 = nullptr;
};

} // namespace karven
