#pragma once

#include "users/logic/Session.h"

#include <QString>

namespace karven {

class TMdiForm;
class TFormUrunSatis;

// The customer display as the sale screen sees it; the display window implements it.
class CustomerDisplayLink
{
public:
    virtual ~CustomerDisplayLink() = default;
    // The sale total in money text, with the picture/sale-panel split of a shown sale.
    virtual void showSaleTotal(const QString& moneyText) = 0;
    // The cart changed: show its current lines.
    virtual void refreshCart() = 0;
};

// The one application object through which windows reach each other, in place of global window variables.
// Windows register themselves here when created and clear their entry when destroyed.
class AppContext
{
public:
    static AppContext& instance();

    Session session;                                 // who signed in (kullaniciAdi, kullaniciTipi)
    TMdiForm* mainWindow = nullptr;                  // MdiForm
    TFormUrunSatis* saleScreen = nullptr;            // FormUrunSatis: one for the whole run
    CustomerDisplayLink* customerDisplay = nullptr;  // Form2, while it exists

    // ikinciEkran: the sale screen writes to the customer display only while this is on and a display exists.
    bool ikinciEkran = false;
    CustomerDisplayLink* activeCustomerDisplay() const { return ikinciEkran ? customerDisplay : nullptr; }
    // The customer display was asked for at start (the "2Ekran" setting with two monitors, or "Evet" to the
    // sign-in's question); whoever opens the display on the second monitor reads it.
    bool customerDisplayRequested = false;

    // Tests start from a clean context.
    void reset() { *this = AppContext(); }
};

} // namespace karven
