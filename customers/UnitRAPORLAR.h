#pragma once

#include "platform/ui/ToolWindow.h"

#include <QSqlDatabase>

#include <array>

class QPushButton;

namespace karven {

// "RAPORLAR": four tiles opening the customer debts report, the all-products report and the options of one
// customer's sales report, and closing the window. The main window stays disabled while it is open.
class TFormRAPORLAR : public ToolWindow
{
    Q_OBJECT

public:
    TFormRAPORLAR(const QSqlDatabase& db, QWidget* opener);

    void sSpeedButton17Click();
    void sSpeedButton2Click();
    void sSpeedButton1Click();
    void sSpeedButton6Click();

private:
    QSqlDatabase m_db;
    std::array<QWidget*, 4> m_panels{};
};

} // namespace karven
