#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace karven {

class SalesFiguresPanel;
class SalesListModel;
struct Session;

// "Bugünün Satışları": the day's receipts, the lines of the chosen one and the day's figures, computed once as
// the window opens; "Gün Raporu" prints them on the summary page.
class TformBugununSatislari : public QWidget
{
    Q_OBJECT

public:
    // session names who prints the summary; today is the day shown.
    TformBugununSatislari(const QSqlDatabase& db, const Session& session, const QDate& today,
                          QWidget* parent = nullptr);

    void tableSatislarAfterScroll();
    void BitBtn2Click();
    void KapatClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();

    QSqlDatabase m_db;
    const Session& m_session;
    QDate m_today;
    SalesListModel* m_sales = nullptr;
    SalesListModel* m_lines = nullptr;

    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QTableView* DBGrid2 = nullptr;
    SalesFiguresPanel* GroupBox1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Kapat = nullptr;
};

} // namespace karven
