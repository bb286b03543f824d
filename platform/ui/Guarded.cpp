/*
 * Catches any exception a handler throws, logs its message and shows it through the process-wide
 * prompt.
 */
#include "platform/ui/Guarded.h"

#include "platform/Prompt.h"

#include <QDebug>

#include <exception>

namespace karven {

QString unexpectedErrorText(const QString& detail)
{
    return QStringLiteral("Beklenmeyen bir hata oluştu: ") + detail;
}

void guarded(const std::function<void()>& body)
{
    QString detail;
    try {
        body();
        return;
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what());
    } catch (...) {
        // An exception of unknown type carries no message, so a fixed Turkish phrase is shown.
        detail = QStringLiteral("bilinmeyen hata");
    }
    qWarning().noquote() << "handler failed:" << detail;
    // The box must not let a second failure escape either.
    try {
        // If the prompt throws as well, that exception is only logged.
        prompt().error(unexpectedErrorText(detail));
    } catch (...) {
        qCritical() << "could not show the error box";
    }
}

} // namespace karven
