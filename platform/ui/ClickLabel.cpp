/*
 * A label that emits clicked on a left-button release inside it, and shows its text as plain text.
 */
#include "platform/ui/ClickLabel.h"

#include <QMouseEvent>

namespace karven {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

ClickLabel::ClickLabel(QWidget* parent, const QString& name, const QString& text) : ClickLabel(text, parent)
{
    setObjectName(name);
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    // Accepting the left press makes the label receive the release; other buttons pass on to the
    // parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    event->accept();
    emit clicked();
}

} // namespace karven
