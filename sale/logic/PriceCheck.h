#pragma once

#include <QString>

namespace karven {

// The price check: the toggle's captions, the beep and the life of the price window. The mode itself
// (FiyatGorAktif) and the price of the active price mode belong to the cashier's sale.
struct PriceCheck
{
    static constexpr int BeepHz = 700;
    static constexpr int BeepMs = 500;
    static constexpr int CloseAfterMs = 5000;

    static QString offCaption() { return QStringLiteral("Fiyat\r\nGör"); }
    static QString onCaption() { return QStringLiteral("Fiyat Gör\r\nAktif"); }
    static QString caption(bool active) { return active ? onCaption() : offCaption(); }
};

} // namespace karven
