#pragma once

#include <QList>
#include <QRect>
#include <QSqlDatabase>
#include <QString>

namespace karven {

// Which sale-screen box the on-screen keyboard types into.
enum class KeyboardMode { Barcode, ProductName, Customer };

enum class KeyboardKeyKind {
    Digit,
    Letter,
    Symbol, // "," "." "-" "+" "@" "_"
    Space,  // "BOŞLUK"
    Delete, // "SİL"
    Close,  // "KAPAT"
    Case,   // switches the letters between upper and lower case
};

// One key of the on-screen keyboard, at its place in the keyboard's design units (999 by 344, scaled by the
// screen width over 1000).
struct KeyboardKey
{
    QString name;    // objectName, "sBitBtn1" .. "sBitBtn52"
    QString caption; // the upper-case caption
    KeyboardKeyKind kind;
    QRect design;
    int fontPixels;
};

constexpr int KeyboardDesignWidth = 1000;
constexpr QRect KeyboardTextDesign(0, 304, 1000, 40);

// The 52 keys, row by row, left to right.
const QList<KeyboardKey>& keyboardKeys();

// The caption a key shows: letters follow the case (Turkish rules: "I" → "ı", "İ" → "i"), the case key
// tells what pressing it will do, everything else keeps its caption.
QString keyboardKeyCaption(const KeyboardKey& key, bool lowerCase);
QString caseKeyCaption(bool lowerCase);

// In barcode mode only the digits, "SİL", "KAPAT" and the case key can be pressed.
bool keyboardKeyUsable(const KeyboardKey& key, KeyboardMode mode);

// The typed text after pressing key: characters append their shown caption, "BOŞLUK" a blank, "SİL"
// takes the last character off; the other keys leave it.
QString keyboardTextAfter(const QString& text, const KeyboardKey& key, bool lowerCase);

// The live search of the name modes.
class KeyboardSearch
{
public:
    explicit KeyboardSearch(const QSqlDatabase& db) : m_db(db) {}

    // What the mode's box shows while text is typed: in product-name and customer mode the first name (in
    // Turkish name order) that contains the text, letter case ignored; the typed text itself when none does
    // and in barcode mode.
    QString boxText(KeyboardMode mode, const QString& typed, QString* error = nullptr) const;

private:
    QSqlDatabase m_db;
};

} // namespace karven
