#pragma once

#include "data/ProductStore.h"

#include <QString>

namespace karven {

// The price check: the toggle's captions, what the price window shows, its beep and its life.
struct PriceCheck
{
    static constexpr int BeepHz = 700;
    static constexpr int BeepMs = 500;
    static constexpr int CloseAfterMs = 5000;

    static QString offCaption() { return QStringLiteral("Fiyat\r\nGör"); }
    static QString onCaption() { return QStringLiteral("Fiyat Gör\r\nAktif"); }
    static QString caption(bool active) { return active ? onCaption() : offCaption(); }
};

// What the price window shows for a product: its name and the price of the active price mode
// (BirimSatisFiyati2 in the second-price mode) as money text.
struct PriceCheckResult
{
    QString UrunAdi;
    QString UrunFiyati;
};

PriceCheckResult priceCheckResult(const Product& product, bool secondPriceMode);

} // namespace karven
