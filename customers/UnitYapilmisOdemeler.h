#pragma once

#include <QSqlDatabase>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace karven {

class PaymentListModel;

// "Yapılmış Ödemeler": the payments one customer made, the newest day first. A small stay-on-top window
// over the debt window, which stays disabled while it is open; it goes when the debt window goes.
class TformYapilmisOdemeler : public QWidget
{
    Q_OBJECT

public:
    // Opens the list of musteriNo's payments over debtWindow, which owns it and is disabled until it closes.
    static TformYapilmisOdemeler* open(const QSqlDatabase& db, qint64 musteriNo, const QString& name,
                                       QWidget* debtWindow);

    PaymentListModel* listModel() const { return m_list; }

    void kapatClick();

signals:
    // Esc: the debt window is to close, and this window with it.
    void debtWindowCloseWanted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TformYapilmisOdemeler(const QSqlDatabase& db, qint64 musteriNo, const QString& name, QWidget* debtWindow);

    PaymentListModel* m_list = nullptr;
    QWidget* m_debtWindow = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* kapat = nullptr;
};

} // namespace karven
