#pragma once

#include "platform/ui/ToolWindow.h"

#include <QList>
#include <QSqlDatabase>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace karven {

// "Satış Raporu Seçenekleri": the period and the customer of the customer sales report. The reports window stays
// disabled while it is open; it closes after the report's preview.
class TformSatisRaporuS : public ToolWindow
{
    Q_OBJECT

public:
    TformSatisRaporuS(const QSqlDatabase& db, QWidget* opener);

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSqlDatabase m_db;
    QList<qint64> m_customers; // MusteriNo of each entry of comboMusteriAdi

    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QDateEdit* tarih1 = nullptr;
    QLabel* Label4 = nullptr;
    QDateEdit* tarih2 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* comboMusteriAdi = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

} // namespace karven
