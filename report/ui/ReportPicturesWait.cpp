/*
 * Queues the wanted pictures and, while some are left, polls every 5 ms under a cancellable
 * progress that shows the pictures done out of the total. Stopping returns false with its own
 * message. Otherwise the queue's problem is passed on, and the result is true only when that
 * problem is empty.
 */
#include "report/ui/ReportPicturesWait.h"

#include "platform/ui/WorkProgress.h"

#include <QApplication>
#include <QThread>

namespace karven {

bool waitForReportPictures(QWidget* owner, const QList<ReportPictureWanted>& pictures, QString* problem)
{
    const std::shared_ptr<ReportPicturesQueued> queued = queueReportPictures(pictures);
    if (queued->left > 0) {
        // With no owner given, the progress appears over the active window.
        WorkProgress progress(owner ? owner : QApplication::activeWindow(), QStringLiteral("KARVEN"),
                              QStringLiteral("Şablonun resimleri hazırlanıyor…"), WorkProgress::Stop::Cancellable,
                              QStringLiteral("resimProgress"));
        while (queued->left > 0) {
            progress.setProgress(pictures.size() - queued->left, pictures.size());
            if (!progress.keepGoing()) {
                *problem = QStringLiteral("Resimlerin hazırlanması durduruldu.");
                return false;
            }
            QThread::msleep(5);
        }
    }
    *problem = queued->problem;
    return problem->isEmpty();
}

} // namespace karven
