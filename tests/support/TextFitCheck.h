#pragma once

#include <QStringList>

class QWidget;

namespace karven {
struct ReportDocument;
}

namespace karven::test {

// What a window shows that does not fit, one line per fault ("objectName: text — why"), for every visible
// label, box, button, grid cell and column title and every widget that paints its own text. A figure
// (amount, quantity, number, barcode) anywhere, and the fixed captions of labels and buttons, must show
// whole inside their content area; a name in a grid cell or a box may be elided with "…". A grid's figures
// show whole inside its viewport on every row, scrolled into view or not, where the scrollbar leaves them;
// a control its window cuts, and a caption squeezed below half its size, are faults too. Grab the window
// first: texts that follow their font at paint time are fitted then.
QStringList textFitProblems(QWidget* window);

// What a laid-out report prints that does not fit: a line wider or a block taller than its box, a figure
// that lost a character, two texts whose lines run into each other, and a barcode whose symbol or quiet
// zones are printed over.
QStringList reportFitProblems(const ReportDocument& document);

} // namespace karven::test
