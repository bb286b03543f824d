#pragma once

#include "sale/logic/CustomerDisplayLink.h"
#include "settings/logic/CustomerDisplayLogic.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

class QLabel;
class QTableView;
class QTimer;

namespace karven {

class CashierSale;
class CartModel;
class DisplayCartModel;

// The customer display: a frameless window on top on the second monitor, facing the customer. While a sale
// runs, the sale panel on the left shows the shop's name, a welcome, the total and the cart, an advert
// picture on the right; between sales the advert fills the monitor. It never takes the focus from the till.
class TForm2 : public QWidget, public CustomerDisplayLink
{
    Q_OBJECT

public:
    // The set-up: shop name, sizes for the second monitor, the advert list built again from the advert
    // folder of workingFolder into REKLAM, the slide interval from "2EkranSure". The window is not shown.
    TForm2(const QSqlDatabase& db, const QString& workingFolder, QWidget* parent = nullptr);
    ~TForm2() override;

    // Mirrors this sale's cart in the grid; nullptr shows none.
    void bindSale(CashierSale* sale);
    // Places the window over the monitor.
    void placeOn(const QRect& monitor);

    // CustomerDisplayLink: the sale screen writes the total and shows the sale layout on every change.
    void showSaleTotal(const QString& moneyText) override;
    void refreshCart() override;

    // The slide timer, restarted: the new interval counts from now.
    void setSlideInterval(int ms);
    int slideInterval() const;
    // REKLAM read again: the next slide is its first picture.
    void reloadAdverts();
    // The sale layout (true) or the advert layout.
    void setSaleLayout(bool sale);
    bool showsSaleLayout() const;
    const AdvertSlideshow& slideshow() const { return m_slides; }

    void Timer9Timer();

signals:
    // Closed by a close request: REKLAM is emptied, the window frees itself.
    void closedByRequest();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate(const QString& workingFolder);
    void buildControls();
    // The window's sizes and fonts for m_layout.
    void applyScale();
    void applySizes();
    // What each grid column needs to show its title and its figures whole at the grid's fonts.
    std::array<int, CustomerDisplayLayout::ColumnCount> neededColumnWidths() const;
    QFont titleFont() const;
    void showPicture(const QImage& image);

    QSqlDatabase m_db;
    QPointer<CashierSale> m_sale;
    CustomerDisplayLayout m_layout;
    QSize m_monitor;
    AdvertSlideshow m_slides;
    QImage m_picture;
    CartModel* m_cart = nullptr;
    DisplayCartModel* m_cartView = nullptr;

    QLabel* sImage1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* sLabelFX2 = nullptr;
    QLabel* sLabelFX1 = nullptr;
    QWidget* sPanel466 = nullptr;
    QLabel* labelToplamTutar = nullptr;
    QTableView* DBGrid1 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Image12 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* sLabelFX3 = nullptr;
    QTimer* Timer9 = nullptr;
};

} // namespace karven
