/*
 * Shows one customer's payments in a small stay-on-top tool window over the debt window. open
 * builds the window, locks the debt window through OpenerLock, and then brings the new window to
 * the front. The window deletes itself when closed. The Kapat button closes it and maximises the
 * debt window's parent. Esc only emits debtWindowCloseWanted and leaves the closing to whatever is
 * connected to it.
 */
#include "customers/UnitYapilmisOdemeler.h"

#include "catalogue/CatalogueWidgets.h"
#include "customers/logic/CustomerLists.h"
#include "platform/ColourText.h"
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "platform/ui/WindowShape.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace karven {

TformYapilmisOdemeler* TformYapilmisOdemeler::open(const QSqlDatabase& db, qint64 musteriNo, const QString& name,
                                                   QWidget* debtWindow)
{
    auto* window = new TformYapilmisOdemeler(db, musteriNo, name, debtWindow);
    // The lock is taken before the window is shown.
    OpenerLock::lock(debtWindow, window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

TformYapilmisOdemeler::TformYapilmisOdemeler(const QSqlDatabase& db, qint64 musteriNo, const QString& name,
                                             QWidget* debtWindow)
    : QWidget(debtWindow, Qt::Tool | Qt::WindowStaysOnTopHint), m_debtWindow(debtWindow)
{
    setObjectName(QStringLiteral("formYapilmisOdemeler"));
    setWindowTitle(QStringLiteral("Yapılmış Ödemeler"));
    // The pointer returned by open is not to be used once the window has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(364, 466);
    const QFont text = pixelFont(QStringLiteral("Verdana"), 14);
    Label1 = new QLabel(QStringLiteral("Cari Adı :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 12, 80, 22);
    Label1->setFont(text);
    Label2 = new QLabel(name, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // PlainText shows a name holding markup characters exactly as stored.
    Label2->setTextFormat(Qt::PlainText);
    Label2->setGeometry(92, 6, 262, 44);
    Label2->setWordWrap(true); // a name of fifty letters takes two lines
    Label2->setFont(pixelFont(QStringLiteral("Verdana"), 14, true));

    m_list = new PaymentListModel(db, this);
    // The window still opens after a load failure, with the error shown.
    if (!m_list->showCustomer(musteriNo))
        prompt().error(m_list->lastErrorText(), this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(12, 56, 340, 348);
    DBGrid1->setModel(m_list);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setItemDelegate(new FittingItemDelegate(DBGrid1));
    DBGrid1->setColumnWidth(0, 150);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("kapat"));
    kapat->setGeometry(132, 414, 100, 40);
    kapat->setFont(pixelFont(QStringLiteral("Verdana"), 14, true));
    connectGuarded(kapat, &QPushButton::clicked, this, [this] { kapatClick(); });

    const QSize screen = ScreenMetrics::primaryScreenSize();
    // Centres on the primary screen; integer division rounds odd differences down.
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    keepTextsFitted(this);
}

void TformYapilmisOdemeler::kapatClick()
{
    close();
    // Both the debt window and its parent are checked before use.
    if (m_debtWindow && m_debtWindow->parentWidget())
        m_debtWindow->parentWidget()->showMaximized();
}

void TformYapilmisOdemeler::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc does not close this window directly; it asks for the debt window to close.
        emit debtWindowCloseWanted();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace karven
