/*
 * Restyles a box after first making its inherited font an explicitly set one.
 */
#include "platform/ui/BoxColours.h"

#include <QString>
#include <QWidget>

namespace karven {

void setBoxColours(QWidget* box, const QString& styleSheet)
{
    if (!box->testAttribute(Qt::WA_SetFont))
        box->setFont(box->font());
    box->setStyleSheet(styleSheet);
}

} // namespace karven
