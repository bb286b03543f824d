#pragma once

#include "data/CartStore.h"
#include "data/GroupStore.h"

#include "platform/ui/ToolWindow.h"

#include <QList>
#include <QPointer>

class QLabel;
class QLineEdit;

namespace karven {

class CashierSale;
class ClickLabel;
class TFormFIYATLASATGRUP;

// "FİYATLA SAT": sale of goods without a product record, by group at a typed price. The cashier types the
// price and touches a group; one line of that group is added and the window closes.
class TFormFiyatlaSat : public ToolWindow
{
    Q_OBJECT
public:
    // "SERBEST\r\nSATIŞ": opens the window over saleScreen (with or without lines in the cart). It deletes
    // itself when closed.
    static TFormFiyatlaSat* open(CashierSale& sale, QWidget* saleScreen);

    TFormFiyatlaSat(CashierSale& sale, QWidget* saleScreen);

    // The group buttons in order, one per flagged group, at most 20; objectName "FiyatlaSatGrup<k>".
    const QList<ClickLabel*>& groupButtons() const { return m_groupButtons; }

    void ButtonClick(int k); // the k-th group button (1-based)
    void appendKey(const QString& text);
    void replaceKey(const QString& text); // "0,5" and "1,5"
    void BitBtn2Click();                  // "SİL"
    void BitBtn3Click();                  // "ÇIKIŞ"
    void Image2Click();                   // the group settings

signals:
    // The line is in the cart and the total recounted: the sale screen re-reads its grid and focuses the
    // barcode box.
    void sold(const karven::CartLine& line);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createGroupButtons();

    CashierSale& m_sale;
    QList<FreePriceGroup> m_groups;
    QList<ClickLabel*> m_groupButtons;
    int m_chosen = 0; // Edit2: the last group pressed (1-based; 0 = none)
    QPointer<TFormFIYATLASATGRUP> m_settings;

    QLineEdit* Edit1 = nullptr;
    QWidget* sPanel15 = nullptr;
    ClickLabel* Image2 = nullptr;
};

} // namespace karven
