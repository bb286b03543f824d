#pragma once

#include "customers/logic/DateRangeCheck.h"

#include <QList>
#include <QSqlDatabase>

class QAbstractItemModel;
class QDateEdit;
class QTableView;
class QWidget;

namespace karven {

class SalesFiguresPanel;
struct Session;

// A read-only grid of whole rows over model, figures shown whole, columns as wide as given.
QTableView* salesGrid(QWidget* parent, const QString& name, QAbstractItemModel* model, const QList<int>& widths);

// A date picker showing "dd.MM.yyyy" with its calendar.
QDateEdit* datePicker(QWidget* parent, const QString& name, const QDate& date);

// The period check on start and end: its message and the focus on the picker it names; true when it passes.
bool periodAccepted(QDateEdit* start, QDateEdit* end, QWidget* window);

// "Gün Raporu" / "Rapor": the summary page over the texts the panel shows, previewed (printing to the default
// printer from there).
void previewSummary(const SalesFiguresPanel& panel, const Session& session, const QSqlDatabase& db, QWidget* parent);

} // namespace karven
