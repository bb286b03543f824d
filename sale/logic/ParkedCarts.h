#pragma once

#include "data/ParkedCartStore.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace karven {

// What one slot tile of the parking window shows.
struct ParkingSlot
{
    int slot = 0;
    bool occupied = false;
    QString action; // "BEKLEYEN\r\nÇEK" or "BEKLEMEYE\r\nAL"
    QString amount; // "Tutar :" and the parked sum; empty for a free slot
};

// The parking window's decisions over the three slots and the cart.
class ParkedCarts
{
public:
    static QString parkCaption() { return QStringLiteral("BEKLEMEYE\r\nAL"); }
    static QString recallCaption() { return QStringLiteral("BEKLEYEN\r\nÇEK"); }
    // The sale screen's parking button: "MÜŞTERİ\r\nBEKLET", or "BEKLEYEN\r\nÇEK" right after a park.
    static QString buttonCaption() { return QStringLiteral("MÜŞTERİ\r\nBEKLET"); }

    static QString nothingToParkText() { return QStringLiteral("Beklemeye Alınacak Ürünler Listesi Boş."); }
    static QString noFreeSlotText()
    {
        return QStringLiteral("Bekleme yerlerinin üçü de dolu, sepet beklemeye alınamaz.");
    }
    static QString recallQuestion()
    {
        return QStringLiteral("Sepette ürün var. Bekleyen sepet çekilirse sepetteki ürünler silinecek. "
                              "Devam etmek istiyor musunuz?");
    }
    // The amount prefix of a slot; slot 3's ends in a blank.
    static QString amountPrefix(int slot);

    explicit ParkedCarts(const QSqlDatabase& db) : m_db(db) {}

    QList<ParkingSlot> slotViews(QString* error = nullptr) const;
    bool allFree(QString* error = nullptr) const;
    bool allOccupied(QString* error = nullptr) const;
    bool cartEmpty(QString* error = nullptr) const;

    // What opening the parking window does first.
    enum class Opening {
        NothingToPark, // the cart is empty and nothing is parked: the window does not open
        NoFreeSlot,    // all slots are occupied and the cart has lines: tell the cashier, then open
        Open,
    };
    Opening opening(QString* error = nullptr) const;

    // What a press on a slot tile does.
    enum class Press {
        Park,          // a free slot and a cart with lines
        NothingToPark, // a free slot and an empty cart: nothing happens, the window stays open
        Recall,        // an occupied slot and an empty cart
        AskThenRecall, // an occupied slot while the cart has lines: the cashier confirms first
    };
    Press press(int slot, QString* error = nullptr) const;

    bool park(int slot, QString* error = nullptr) { return ParkedCartStore(m_db).park(slot, error); }
    bool recall(int slot, QString* error = nullptr) { return ParkedCartStore(m_db).recall(slot, error); }

private:
    QSqlDatabase m_db;
};

} // namespace karven
