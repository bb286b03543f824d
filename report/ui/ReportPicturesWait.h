#pragma once

#include "report/ReportPictures.h"

#include <QList>
#include <QString>

class QWidget;

namespace karven {

// Hands the pictures to the pictures' own thread and waits for them with a progress over owner ("İptal"; the window
// answers throughout), as a template is chosen. False and a Turkish problem when one could not be decoded for a cause
// that says nothing of its file, or when the user stopped the wait (the decoding goes on beside the window).
bool waitForReportPictures(QWidget* owner, const QList<ReportPictureWanted>& pictures, QString* problem);

} // namespace karven
