/*
 * Builds a small always-on-top dialog for the period and the customer of a customer sales report,
 * and fills the customer box from CustomerStore. m_customers holds each combo entry's customer
 * number at the same index, so the chosen entry maps to a number even when two names are equal.
 * Tamam, Return or Enter checks the period, reads the data and previews it, then closes the
 * dialog; iptal or Escape only closes it.
 */
#include "customers/UnitSatisRaporuS.h"

#include "customers/SalesWindowParts.h"
#include "customers/logic/ShopReports.h"
#include "data/CustomerStore.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TextFitting.h"
#include "report/BuiltinReports.h"
#include "report/ui/ReportPreview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace karven {

namespace {

// Plain text format keeps a caption from being read as rich text.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(rect);
    return l;
}

} // namespace

TformSatisRaporuS::TformSatisRaporuS(const QSqlDatabase& db, QWidget* opener)
    : ToolWindow(opener, QStringLiteral("formSatisRaporuS"), QStringLiteral("Satış Raporu Seçenekleri"), {528, 277},
                 Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_db(db)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    setFont(font);
    // The period starts 30 days before today and ends today.
    const QDate today = QDate::currentDate();
    Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Tarih : "), {24, 24, 80, 24});
    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Başlangıç "), {110, 24, 90, 24});
    tarih1 = datePicker(this, QStringLiteral("tarih1"), today.addDays(-30));
    tarih1->setGeometry(200, 22, 130, 28);
    Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("Bitiş"), {110, 64, 90, 24});
    tarih2 = datePicker(this, QStringLiteral("tarih2"), today);
    tarih2->setGeometry(200, 62, 130, 28);
    Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Müşteri Adı :"), {24, 120, 110, 24});
    comboMusteriAdi = new QComboBox(this);
    comboMusteriAdi->setObjectName(QStringLiteral("comboMusteriAdi"));
    comboMusteriAdi->setGeometry(140, 116, 360, 32);
    comboMusteriAdi->setMaxVisibleItems(20);
    BitBtn1 = new QPushButton(QStringLiteral("Tamam"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(140, 190, 150, 50);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("iptal"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(310, 190, 150, 50);

    // Alphabetical (Turkish order); each entry keeps its own customer, so two customers of one name both report
    // their own sales.
    QString error;
    // Both lists grow together, so index i of the combo box and of m_customers refers to one
    // customer.
    for (const Customer& customer : CustomerStore(db).all(&error)) {
        comboMusteriAdi->addItem(customer.AdiSoyadi);
        m_customers.append(customer.MusteriNo);
    }
    // The error is shown, but the dialog still opens with the entries that were added.
    if (!error.isEmpty())
        prompt().error(error, this);
    // -1 leaves the box without a selection when there are no customers, which BitBtn1Click then
    // refuses.
    comboMusteriAdi->setCurrentIndex(m_customers.isEmpty() ? -1 : 0);
    keepTextsFitted(this);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    centreOnScreen();
    lockOpener();
}

void TformSatisRaporuS::BitBtn1Click()
{
    // When periodAccepted refuses the two dates, the dialog stays open for correction.
    if (!periodAccepted(tarih1, tarih2, this))
        return;
    const int entry = comboMusteriAdi->currentIndex();
    // Without a customer there is nothing of anybody's to report.
    if (entry < 0 || entry >= m_customers.size())
        return;
    QString error;
    const std::optional<ReportData> data =
        customerSalesReportData(m_db, m_customers.at(entry), DateRange{tarih1->date(), tarih2->date()}, &error);
    // The dialog closes after this whether the preview worked or not; only a refused period or a
    // missing customer keeps it open.
    if (!data || !ReportPreview::preview(customerSalesReport(), *data, QString(), this, &error))
        prompt().error(error, this);
    close();
}

void TformSatisRaporuS::BitBtn2Click()
{
    close();
}

void TformSatisRaporuS::keyPressEvent(QKeyEvent* event)
{
    // Escape runs iptal and Return or Enter runs Tamam here, before the base class gets the key.
    if (event->key() == Qt::Key_Escape) {
        guarded([this] { BitBtn2Click(); });
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        guarded([this] { BitBtn1Click(); });
        return;
    }
    ToolWindow::keyPressEvent(event);
}

} // namespace karven
