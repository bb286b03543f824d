/*
 * Builds the shared base of the small windows: the constructor makes it a top-level window owned
 * by its opener, filled with its background colour and deleted when closed. Its helpers scale the
 * widget tree by screen width, centre it on the primary screen and take an OpenerLock that keeps
 * the opener disabled. closeEvent lets QWidget handle the close first, then releases the lock and
 * emits closed(), so a handler already sees the opener enabled.
 */
#include "platform/ui/ToolWindow.h"

#include "platform/ColourText.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowShape.h"

#include <QCloseEvent>

namespace karven {

QColor ToolWindow::windowColour()
{
    return toQColor(*readColourText(QStringLiteral("clGradientInactiveCaption")));
}

ToolWindow::ToolWindow(QWidget* opener, const QString& objectName, const QString& title, QSize designSize,
                       Qt::WindowFlags flags)
    : QWidget(opener, Qt::Window | flags), m_opener(opener)
{
    ownWindow(this, opener);
    setObjectName(objectName);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setBackground(windowColour());
    resize(designSize);
}

ToolWindow::~ToolWindow() = default;

void ToolWindow::showOnTop()
{
    show();
    raise();
    activateWindow();
}

void ToolWindow::setBackground(const QColor& colour)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void ToolWindow::scaleToScreen(int designWidth)
{
    scaleWidgetTree(this, ScreenMetrics::primaryScreenSize().width(), designWidth);
}

void ToolWindow::centreOnScreen()
{
    if (ScreenMetrics::primaryScreenSize().isValid())
        karven::centreOnScreen(this);
}

void ToolWindow::lockOpener()
{
    // A second call keeps the first lock; m_lock is a QPointer, so it turns null once the lock
    // object is deleted.
    if (!m_lock)
        m_lock = OpenerLock::lock(m_opener, this);
}

void ToolWindow::releaseOpener()
{
    if (m_lock)
        m_lock->release();
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    releaseOpener();
    emit closed();
}

} // namespace karven
