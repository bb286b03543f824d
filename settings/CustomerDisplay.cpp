/*
 * Keeps at most one TForm2 alive on the second monitor and ties it to the sale screen. open
 * creates the window on first use, shows and places it, gives activation back to the till and
 * binds the current sale. Both close and a window closed by its own request pass through forget,
 * which drops the pointer, unhooks the sale screen and emits openChanged(false). setSaleScreen and
 * open both end in bindSaleScreen, so the sale screen gets the window whichever of the two is
 * called first.
 */
#include "settings/CustomerDisplay.h"

#include "platform/ScreenMetrics.h"
#include "sale/UnitUrunSatis.h"
#include "sale/logic/CashierSale.h"
#include "settings/Unit2.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

namespace karven {

CustomerDisplay::CustomerDisplay(const QSqlDatabase& db, const QString& workingFolder, QObject* parent)
    : QObject(parent), m_db(db), m_workingFolder(workingFolder)
{
    // Queued, so monitorsChanged runs from the event loop after the removal signal has returned,
    // not inside it.
    connect(qApp, &QApplication::screenRemoved, this, &CustomerDisplay::monitorsChanged, Qt::QueuedConnection);
}

CustomerDisplay::~CustomerDisplay()
{
    close();
}

bool CustomerDisplay::open()
{
    const std::optional<QRect> monitor = ScreenMetrics::secondMonitor();
    if (!monitor)
        return false;
    if (!m_window) {
        // Created once and then reused; a later open only shows and re-places it. An empty working
        // folder falls back to the current directory.
        m_window = new TForm2(m_db, m_workingFolder.isEmpty() ? QDir::currentPath() : m_workingFolder);
        // A window closed by request deletes itself (WA_DeleteOnClose is set in
        // TForm2::closeEvent), so only the pointer is dropped here.
        connect(m_window, &TForm2::closedByRequest, this, [this] { forget(); });
    }
    // The till keeps the activation, also where the window system hands it to every window shown.
    QWidget* till = QApplication::activeWindow();
    m_window->show();
    m_window->placeOn(*monitor);
    // Activation is restored only if showing the window moved it away from a till other than the
    // display.
    if (till && till != m_window && QApplication::activeWindow() != till)
        QApplication::setActiveWindow(till);
    bindSaleScreen();
    emit openChanged(true);
    return true;
}

void CustomerDisplay::close()
{
    if (!m_window)
        return;
    // A direct delete skips closeEvent, so REKLAM is not cleared. forget runs first so the sale
    // screen is unhooked before its window is gone.
    TForm2* window = m_window;
    forget();
    delete window;
}

void CustomerDisplay::forget()
{
    // Makes repeated calls harmless, so openChanged(false) fires once per opening.
    if (!m_window)
        return;
    m_window = nullptr;
    if (m_saleScreen)
        m_saleScreen->setCustomerDisplay(nullptr);
    emit openChanged(false);
}

void CustomerDisplay::setSaleScreen(TFormUrunSatis* screen)
{
    // The old screen is unhooked only when a different one replaces it.
    if (m_saleScreen && m_saleScreen != screen)
        m_saleScreen->setCustomerDisplay(nullptr);
    m_saleScreen = screen;
    bindSaleScreen();
}

void CustomerDisplay::bindSaleScreen()
{
    // With no window open, the screen is only remembered; open binds it later.
    if (!m_window)
        return;
    m_window->bindSale(m_saleScreen ? &m_saleScreen->sale() : nullptr);
    if (m_saleScreen) {
        m_saleScreen->setCustomerDisplay(m_window);
        m_window->showSaleTotal(m_saleScreen->sale().totalText());
        // showSaleTotal has just switched to the sale layout; an empty sale is sent back to the
        // adverts.
        if (m_saleScreen->sale().isEmpty())
            m_window->setSaleLayout(false);
    }
}

void CustomerDisplay::monitorsChanged()
{
    if (m_window && !ScreenMetrics::secondMonitor())
        close();
}

} // namespace karven
