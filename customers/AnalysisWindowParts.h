#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace karven {

// The parts the two analysis windows share: the chooser row, the two modes with their pickers (disabled at
// first: "Tüm Kayıtlar" is chosen), "Klavye", "Göster", the close button, the progress bar, the two-column grid
// and the value labels of the results group.
struct AnalysisParts
{
    QRadioButton* tumKayitlar = nullptr;
    QRadioButton* zamanAraligi = nullptr;
    QDateEdit* tarih1 = nullptr;
    QDateEdit* tarih2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BtnGosterS = nullptr;
    QPushButton* Button3 = nullptr;
    QProgressBar* pBar = nullptr;
    QTableWidget* sg = nullptr;
    QList<QLabel*> values; // in the order of the captions
};

// Lays the parts out on window: chooser (under chooserCaption) on top, the results group titled groupTitle with
// one value label per (objectName, caption).
AnalysisParts analysisParts(QWidget* window, const QString& groupTitle,
                            const QList<std::pair<QString, QString>>& captions, const QStringList& gridTitles,
                            const QString& chooserCaption, QWidget* chooser, const QString& closeText);

// The grid back to its header and one empty row, every value a single blank.
void clearAnalysis(QTableWidget* grid, const QList<QLabel*>& values);

// The rows into the grid (one empty row when there are none), the progress bar run through and back to 0.
// keepGoing, when given, is asked every AnalysisRowsPerQuestion rows (a large group fills the grid for a second or
// more): false stops the filling and gives false, the grid as far as it was filled.
constexpr int AnalysisRowsPerQuestion = 512;
bool showAnalysisRows(QTableWidget* grid, QProgressBar* bar, const QList<QStringList>& rows,
                      const std::function<bool()>& keepGoing = {});

} // namespace karven
