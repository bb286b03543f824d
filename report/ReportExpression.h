#pragma once

#include "report/ReportData.h"
#include "report/ReportMeter.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace karven {

// Values of SUM's argument per row, kept while one report is laid out (see ReportScope::sums).
class ReportSumCache;

// What an expression sees while a band is being printed.
struct ReportScope
{
    struct Rows
    {
        QString dataSet;
        QList<int> rows;
        // Tells this list of rows from every other the layout hands out, so that a sum over it is made once; -1:
        // not known, summed again where asked.
        qint64 id = -1;
    };

    const ReportData* data = nullptr;
    QDateTime now;
    int page = 1;
    int line = 0;                    // [Line#]: the row's number within its group, from 1
    QHash<QString, int> currentRows; // data set (lower case) → row that its fields read; absent: first row
    QHash<QString, Rows> aggregates; // master band (lower case) → rows that SUM and COUNT run over
    // Set while a report is laid out: SUM evaluates its argument once per row and what the row's value depends on,
    // not again for every row of the band that prints the sum.
    std::shared_ptr<ReportSumCache> sums;
    // The layout's meter, when a layout evaluates: each evaluation spends on it, in proportion to the expression's
    // length and to the rows its sums visit (the prices are in report/ReportMeter.h).
    ReportMeter* meter = nullptr;
    // Set while a long report is laid out: asked every few thousand rows a SUM goes over, so that its window answers;
    // false stops the sum with an error.
    std::function<bool()> keepGoing;
};

std::shared_ptr<ReportSumCache> newReportSumCache();

// Rows that SUM evaluated its argument on, in every thread: tests read it to see that a sum in a band printed per
// row does not evaluate every row again for every row.
qint64 reportSumRowsEvaluated();
// Rows that SUM and COUNT visited (evaluated or looked up), in every thread: a sum over a list of rows is made once
// for that list, not again for every row that prints it.
qint64 reportAggregateRowsVisited();

// Brackets, signs, <…> and calls nest this deep at most: each level takes a few frames of the parser's stack, so
// no text can exhaust the stack; a deeper expression is an error.
inline constexpr int reportExpressionMaximumDepth = 256;

// Evaluates one expression:
//   dataset."Field"  or  <dataset."Field">   a column of the data set's current row
//   Date, Time, Page#, Line#, any report variable
//   SUM(expression, BandName), COUNT(BandName)
//   numbers, 'text', + - * / and parentheses (numbers are exact to four decimals)
// Unknown data sets, functions, syntax errors and results beyond the money range set error to a Turkish text.
QVariant evaluateReportExpression(const QString& expression, const ReportScope& scope, QString* error);

// Replaces every [expression] of a text by its value, formatted with format ("%2.2n" or empty).
QString expandReportText(const QString& text, const QString& format, const ReportScope& scope, QString* error);

// True when a visibility condition holds: an empty condition, or a value that is neither empty nor zero.
bool reportConditionHolds(const QString& condition, const ReportScope& scope, QString* error);

// Checks the syntax of every [expression] of a text, without data.
bool checkReportText(const QString& text, QString* error);

} // namespace karven
