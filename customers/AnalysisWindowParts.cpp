/*
 * Builds the widgets that the analysis windows share and fills their two-column result grid.
 * analysisParts() creates every part, lays it out on the window and returns pointers to it in an
 * AnalysisParts. clearAnalysis() and showAnalysisRows() then work on the grid and value labels
 * that analysisParts() returned. The grid never drops below one row: empty results still leave one
 * blank row under the header. While filling, showAnalysisRows() can ask the caller whether to go
 * on every AnalysisRowsPerQuestion rows.
 */
#include "customers/AnalysisWindowParts.h"

#include "customers/SalesWindowParts.h"
#include "platform/ui/TextFitting.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace karven {

namespace {

// Plain text, so a caption is shown exactly as given and never read as rich text.
QLabel* caption(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A named push button with a minimum height of 36 pixels. Its text comes from the caller.
QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumHeight(36);
    return b;
}

} // namespace

AnalysisParts analysisParts(QWidget* window, const QString& groupTitle,
                            const QList<std::pair<QString, QString>>& captions, const QStringList& gridTitles,
                            const QString& chooserCaption, QWidget* chooser, const QString& closeText)
{
    AnalysisParts parts;
    // Today is read once, so both pickers start from the same day: tarih1 thirty days back and
    // tarih2 today.
    const QDate today = QDate::currentDate();
    parts.tumKayitlar = new QRadioButton(QStringLiteral("Tüm Kayıtlar"), window);
    parts.tumKayitlar->setObjectName(QStringLiteral("tumKayitlar"));
    parts.tumKayitlar->setChecked(true);
    parts.zamanAraligi = new QRadioButton(QStringLiteral("Zaman Aralığı"), window);
    parts.zamanAraligi->setObjectName(QStringLiteral("zamanAraligi"));
    parts.tarih1 = datePicker(window, QStringLiteral("tarih1"), today.addDays(-30));
    parts.tarih2 = datePicker(window, QStringLiteral("tarih2"), today);
    // Both pickers start disabled because "Tüm Kayıtlar" is checked. Nothing here links the mode
    // buttons to the pickers' enabled state.
    parts.tarih1->setEnabled(false);
    parts.tarih2->setEnabled(false);
    parts.BitBtn1 = button(window, QStringLiteral("BitBtn1"), QStringLiteral("Klavye"));
    parts.BtnGosterS = button(window, QStringLiteral("BtnGosterS"), QStringLiteral("Göster"));
    parts.Button3 = button(window, QStringLiteral("Button3"), closeText);
    parts.pBar = new QProgressBar(window);
    parts.pBar->setObjectName(QStringLiteral("pBar"));
    parts.pBar->setValue(0);
    parts.pBar->setTextVisible(false);

    // The grid is made with two columns so the two header titles have a place. It then drops to
    // one empty row, the same state that clearAnalysis() restores.
    parts.sg = new QTableWidget(2, 2, window);
    parts.sg->setObjectName(QStringLiteral("sg"));
    parts.sg->setHorizontalHeaderLabels(gridTitles);
    parts.sg->setColumnWidth(0, 129);
    parts.sg->setColumnWidth(1, 114);
    parts.sg->setRowCount(1);
    parts.sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    parts.sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate is parented to the grid, so it is freed with the grid.
    parts.sg->setItemDelegate(new FittingItemDelegate(parts.sg));
    parts.sg->verticalHeader()->hide();

    auto* group = new QGroupBox(groupTitle, window);
    auto* figures = new QGridLayout(group);
    // Each (name, text) pair adds a row below the existing ones: the caption on the left and a
    // value label named by the pair on the right. Values are appended in the same order, so
    // values[i] belongs to captions[i].
    for (const auto& [name, text] : captions) {
        const int row = figures->rowCount();
        figures->addWidget(caption(group, text), row, 0, Qt::AlignRight);
        // A value starts as one blank, the same text clearAnalysis() writes back.
        auto* value = new QLabel(QStringLiteral(" "), group);
        value->setObjectName(name);
        value->setTextFormat(Qt::PlainText);
        figures->addWidget(value, row, 1);
        parts.values.append(value);
    }
    figures->setColumnStretch(1, 1);
    // The stretch goes to the row after the last figure, so the figures stay packed at the top of
    // the group.
    figures->setRowStretch(figures->rowCount(), 1);

    // Row 0 holds the chooser, spanning columns 1 to 4. Row 1 holds the two modes and "Klavye",
    // and row 2 the dates and "Göster". The empty column 5 takes the spare width, so the fields
    // keep their natural sizes on the left.
    auto* top = new QGridLayout;
    top->addWidget(caption(window, chooserCaption), 0, 0);
    top->addWidget(chooser, 0, 1, 1, 4);
    top->addWidget(parts.tumKayitlar, 1, 0);
    top->addWidget(parts.zamanAraligi, 1, 1);
    top->addWidget(caption(window, QStringLiteral("Başlangıç")), 2, 0);
    top->addWidget(parts.tarih1, 2, 1);
    top->addWidget(caption(window, QStringLiteral("Bitiş")), 2, 2);
    top->addWidget(parts.tarih2, 2, 3);
    top->addWidget(parts.BitBtn1, 1, 4);
    top->addWidget(parts.BtnGosterS, 2, 4);
    top->setColumnStretch(5, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(parts.sg, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(group, 1);
    right->addWidget(parts.Button3);
    middle->addLayout(right, 1);

    // This layout is set on the window and owns top and middle once they are added. The middle row
    // gets the stretch, so the grid and group take the window's spare height.
    auto* all = new QVBoxLayout(window);
    all->addLayout(top);
    all->addWidget(parts.pBar);
    all->addLayout(middle, 1);
    return parts;
}

// clearContents() frees the items but keeps the header titles. The row count then goes back to the
// single empty row.
void clearAnalysis(QTableWidget* grid, const QList<QLabel*>& values)
{
    grid->clearContents();
    grid->setRowCount(1);
    for (QLabel* value : values)
        value->setText(QStringLiteral(" "));
}

// Only the first two strings of each row are shown; a shorter row leaves its cells empty. Column 1
// holds figures and is right-aligned. For example, 1,300 rows ask keepGoing after the 512th and
// the 1,024th row. A false answer returns at once, leaving the grid filled that far and the bar
// untouched.
bool showAnalysisRows(QTableWidget* grid, QProgressBar* bar, const QList<QStringList>& rows,
                      const std::function<bool()>& keepGoing)
{
    grid->clearContents();
    // At least one row, so an empty result still shows one blank row.
    grid->setRowCount(std::max<int>(1, int(rows.size())));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < 2 && column < rows.at(row).size(); ++column) {
            auto* item = new QTableWidgetItem(rows.at(row).at(column));
            if (column == 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, column, item);
        }
        if (keepGoing && (row + 1) % AnalysisRowsPerQuestion == 0 && !keepGoing())
            return false;
    }
    // The figures come from one query: the bar only shows that the scan ran.
    bar->setMaximum(std::max<int>(1, int(rows.size())));
    bar->setValue(bar->maximum());
    bar->setValue(0);
    return true;
}

} // namespace karven
