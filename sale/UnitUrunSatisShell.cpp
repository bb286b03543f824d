// The frame of the sale screen around the selling: closing, pages, the two menus, the customer box, the
// list openers and the keys that act on the whole window.
#include "sale/UnitUrunSatis.h"

#include "data/ShopStore.h"
#include "platform/ProgramEnd.h"
#include "platform/Prompt.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/WorkProgress.h"
#include "quicksale/QuickSaleGrid.h"
#include "sale/logic/CashierSale.h"
#include "sale/logic/ProductNameList.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QShortcut>
#include <QTimer>

namespace karven {

void TFormUrunSatis::open(const std::function<void()>& opener)
{
    // The program wires every opener; a screen built without one (tests) ignores the key.
    if (opener)
        opener();
}

void TFormUrunSatis::buildMenus()
{
    // One picture for every visible item, as the screen's image list gives it.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x21, 0x6F, 0xC5));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(6, 6, 52, 52), 10, 10);
    }
    const QIcon icon(pixmap);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* r3 = PopupMenu1->addAction(icon, QStringLiteral("PLU ADI-RENGİ DEĞİŞTİR"));
    r3->setObjectName(QStringLiteral("R3"));
    connectGuarded(r3, &QAction::triggered, this, [this] { R3Click(); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const struct
    {
        const char* name;
        const char* text;
        void (TFormUrunSatis::*handler)();
    } items[] = {
        {"H1", "Ürünü Değiştir", nullptr},
        {"N1", "BUTONA ÜRÜN EKLE", &TFormUrunSatis::N1Click},
        {"N2", "BUTONDAN ÜRÜN KALDIR", &TFormUrunSatis::N2Click},
        {"R1", "ÜRÜNE RESİM EKLE", &TFormUrunSatis::R1Click},
        {"R2", "ÜRÜNDEN RESİM KALDIR", &TFormUrunSatis::R2Click},
        {"B1", "BUTON RENGİNİ DEĞİŞTİR", &TFormUrunSatis::B1Click},
    };
    for (const auto& item : items) {
        QAction* action = PopupMenu2->addAction(icon, QString::fromUtf8(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        if (item.handler)
            connectGuarded(action, &QAction::triggered, this, [this, h = item.handler] { (this->*h)(); });
        else
            action->setVisible(false);
    }
    // Esc anywhere on the screen, unless a box or list there uses it first.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connectGuarded(escape, &QShortcut::activated, this, [this] { FormKeyUp(Qt::Key_Escape); });

    for (QMenu* menu : {PopupMenu1, PopupMenu2}) {
        menu->setFont(font());
        menu->setStyleSheet(QStringLiteral("QMenu { font-size: 18px; } QMenu::icon { padding: 4px; }"));
    }
}

void TFormUrunSatis::Button3Click()
{
    if (!askKapat())
        return;
    m_kapatAnswered = true;
    const auto answered = qScopeGuard([this] { m_kapatAnswered = false; });
    close(); // FormClose empties the cart and stops the scale
}

bool TFormUrunSatis::askKapat()
{
    bool closing = false;
    const int cashier = m_session.cashierNumber();
    if (cashier != 0) {
        const bool yes = prompt().question(QStringLiteral("Programı Kapatmak İstediğinizden Emin misiniz ?"), this);
        // The window manager's closes given while the question showed are answered with it.
        WorkProgress::closeAnswered(this);
        if (yes) {
            QString error;
            if (!ShopStore(m_db).setCashierSignedIn(cashier, false, &error))
                prompt().error(error, this);
            // The sale in progress is given up: the next start finds an empty cart.
            m_scale.close();
            ButtonSilClick(this);
            if (m_openers.endProgram)
                m_openers.endProgram();
            else
                endProgram();
        }
    } else {
        closing = prompt().question(QStringLiteral("POS Ekranını Kapatmak İstediğinizden Emin misiniz ?"), this);
        WorkProgress::closeAnswered(this);
    }
    // Whatever the answer: the main window's low-stock list and banner are rebuilt. After "Hayır" the sale
    // in progress stays as it was, cart and total together.
    if (m_openers.rebuildLowStock)
        m_openers.rebuildLowStock();
    return closing;
}

void TFormUrunSatis::Label419MouseDown(int number, QPoint globalPos)
{
    m_label450 = QString::number(number);
    PopupMenu2->popup(globalPos);
}

void TFormUrunSatis::sSpeedButton55MouseDown(QPoint globalPos)
{
    PopupMenu1->popup(globalPos);
}

void TFormUrunSatis::R3Click()
{
    open(m_openers.pageSettings);
}

void TFormUrunSatis::N1Click()
{
    const int number = m_label450.toInt();
    open(m_openers.putProductOnButton ? [this, number] { m_openers.putProductOnButton(number); }
                                      : std::function<void()>());
}

void TFormUrunSatis::N2Click()
{
    const int number = m_label450.toInt();
    open(m_openers.takeProductOffButton ? [this, number] { m_openers.takeProductOffButton(number); }
                                        : std::function<void()>());
}

void TFormUrunSatis::R1Click()
{
    const int number = m_label450.toInt();
    open(m_openers.addButtonPicture ? [this, number] { m_openers.addButtonPicture(number); } : std::function<void()>());
}

void TFormUrunSatis::R2Click()
{
    const int number = m_label450.toInt();
    open(m_openers.removeButtonPicture ? [this, number] { m_openers.removeButtonPicture(number); }
                                       : std::function<void()>());
}

void TFormUrunSatis::B1Click()
{
    const int number = m_label450.toInt();
    open(m_openers.changeButtonColour ? [this, number] { m_openers.changeButtonColour(number); }
                                      : std::function<void()>());
}

void TFormUrunSatis::BitBtn1Click()
{
    open(m_openers.productList);
}

void TFormUrunSatis::BitBtn2Click()
{
    open(m_openers.customerList);
}

void TFormUrunSatis::sSpeedButton19Click()
{
    open(m_openers.keyboard ? [this] { m_openers.keyboard(comboMusteriAdi->objectName()); } : std::function<void()>());
}

void TFormUrunSatis::sSpeedButton20Click()
{
    open(m_openers.keyboard ? [this] { m_openers.keyboard(urunAdi->objectName()); } : std::function<void()>());
}

void TFormUrunSatis::sSpeedButton21Click()
{
    open(m_openers.keyboard ? [this] { m_openers.keyboard(seriNumarasi->objectName()); } : std::function<void()>());
}

void TFormUrunSatis::comboMusteriAdiChange()
{
    const CustomerLookup lookup = m_sale->resolveCustomer(comboMusteriAdi->currentText());
    switch (lookup.outcome) {
    case CustomerLookup::Outcome::Empty:
        return;
    case CustomerLookup::Outcome::Found:
        if (comboMusteriAdi->currentText() != lookup.boxText)
            comboMusteriAdi->setEditText(lookup.boxText);
        return;
    case CustomerLookup::Outcome::NotFound:
        // No customer of that name: the box is emptied and waits for another.
        comboMusteriAdi->setEditText(QString());
        comboMusteriAdi->setFocus();
        return;
    case CustomerLookup::Outcome::Unresolved:
        prompt().information(lookup.message, this);
        return;
    }
}

void TFormUrunSatis::digerKeyDown()
{
    // After the key has been handled, on to the next box.
    QTimer::singleShot(0, this, [this] { focusNextChild(); });
}

void TFormUrunSatis::urunAdiExit()
{
    forgetChosenName();
    urunAdi->setEditText(QString());
    // A search still looking for names stops with the box it served.
    m_nameCompletions->showContaining(QString());
}

void TFormUrunSatis::FormKeyUp(int key)
{
    if (key == Qt::Key_Escape && m_openers.closeActiveChildWindow)
        m_openers.closeActiveChildWindow();
}

} // namespace karven
