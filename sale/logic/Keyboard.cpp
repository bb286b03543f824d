/*
 * Defines the on-screen keyboard's 52 keys and turns key presses into text. makeKeys builds the
 * key table once, and keyboardKeys keeps it in a function static, so every caller gets the same
 * list. Captions, usability and the text after a press depend only on the key, the case flag and
 * the mode. KeyboardSearch turns typed text into what the box shows, using the name look-ups.
 */
#include "sale/logic/Keyboard.h"

#include "data/NameLookup.h"
#include "platform/TurkishText.h"

namespace karven {

namespace {

constexpr int CharacterFont = 36;
constexpr int WordFont = 23;
constexpr int CaseFont = 16;

QList<KeyboardKey> makeKeys()
{
    QList<KeyboardKey> keys;
    const auto add = [&keys](int number, const QString& caption, KeyboardKeyKind kind, QRect design, int font) {
        keys.append({QStringLiteral("sBitBtn%1").arg(number), caption, kind, design, font});
    };
    // Characters in a row are sorted by their character class, so "," and "." become symbols.
    const auto characterKind = [](QChar c) {
        if (c.isDigit())
            return KeyboardKeyKind::Digit;
        return c.isLetter() ? KeyboardKeyKind::Letter : KeyboardKeyKind::Symbol;
    };
    // A row of one-character keys 82 wide from left, the last one 88 wide when lastWide: the key numbers
    // left to right and their captions, one character each.
    const auto row = [&](const QList<int>& numbers, const QString& captions, int left, int top, bool lastWide) {
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            const int width = (lastWide && i == numbers.size() - 1) ? 88 : 82;
            add(numbers[i], captions.mid(i, 1), characterKind(captions[i]), QRect(left + 82 * int(i), top, width, 61),
                CharacterFont);
        }
    };

    // The digit row uses keys 100 wide. Caption (i + 1) % 10 makes the tenth key, sBitBtn10, show
    // "0".
    for (int i = 0; i < 10; ++i)
        add(i + 1, QString::number((i + 1) % 10), KeyboardKeyKind::Digit, QRect(100 * i, 0, 100, 61), CharacterFont);
    // Key numbers are not in order: sBitBtn51 is the "U" between 16 and 17. The wide "Ü" ends at
    // 902 + 88 = 990.
    row({11, 12, 13, 14, 15, 16, 51, 17, 18, 19, 20, 21}, QStringLiteral("QWERTYUIOPĞÜ"), 0, 61, true);
    add(52, caseKeyCaption(false), KeyboardKeyKind::Case, QRect(0, 122, 82, 61), CaseFont);
    // This row starts at 82 because the case key fills the first slot.
    row({22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}, QStringLiteral("ASDFGHJKLŞİ"), 82, 122, true);
    // The row ends at 902, where the half-height "-" and "+" keys stand one above the other.
    row({43, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}, QStringLiteral(",ZXCVBNMÖÇ."), 0, 183, false);
    add(49, QStringLiteral("-"), KeyboardKeyKind::Symbol, QRect(902, 183, 88, 30), CharacterFont);
    add(50, QStringLiteral("+"), KeyboardKeyKind::Symbol, QRect(902, 214, 88, 30), CharacterFont);

    // The bottom row's widths 239 + 449 + 74 + 74 + 162 add up to 998.
    add(45, QStringLiteral("SİL"), KeyboardKeyKind::Delete, QRect(0, 245, 239, 61), WordFont);
    add(44, QStringLiteral("BOŞLUK"), KeyboardKeyKind::Space, QRect(239, 245, 449, 61), WordFont);
    add(47, QStringLiteral("@"), KeyboardKeyKind::Symbol, QRect(688, 245, 74, 61), CharacterFont);
    add(48, QStringLiteral("_"), KeyboardKeyKind::Symbol, QRect(762, 245, 74, 61), CharacterFont);
    add(46, QStringLiteral("KAPAT"), KeyboardKeyKind::Close, QRect(836, 245, 162, 61), WordFont);
    return keys;
}

} // namespace

const QList<KeyboardKey>& keyboardKeys()
{
    // The static local is built once, on the first call; later calls reuse it.
    static const QList<KeyboardKey> keys = makeKeys();
    return keys;
}

QString caseKeyCaption(bool lowerCase)
{
    // The caption names the action: while lowerCase is set, pressing the key makes letters upper
    // case.
    return lowerCase ? QStringLiteral("Harfleri\r\nBüyüt") : QStringLiteral("Harfleri\r\nKüçült");
}

QString keyboardKeyCaption(const KeyboardKey& key, bool lowerCase)
{
    switch (key.kind) {
    case KeyboardKeyKind::Letter:
        // Letters are lowered by Turkish rules, so "I" becomes "ı".
        return lowerCase ? turkishLower(key.caption) : key.caption;
    case KeyboardKeyKind::Case:
        return caseKeyCaption(lowerCase);
    default:
        return key.caption;
    }
}

bool keyboardKeyUsable(const KeyboardKey& key, KeyboardMode mode)
{
    // Only barcode mode limits which keys can be pressed.
    if (mode != KeyboardMode::Barcode)
        return true;
    switch (key.kind) {
    case KeyboardKeyKind::Letter:
    case KeyboardKeyKind::Symbol:
    case KeyboardKeyKind::Space:
        return false;
    default:
        return true;
    }
}

QString keyboardTextAfter(const QString& text, const KeyboardKey& key, bool lowerCase)
{
    switch (key.kind) {
    case KeyboardKeyKind::Digit:
    case KeyboardKeyKind::Letter:
    case KeyboardKeyKind::Symbol:
        return text + keyboardKeyCaption(key, lowerCase);
    case KeyboardKeyKind::Space:
        return text + QLatin1Char(' ');
    case KeyboardKeyKind::Delete:
        // chopped needs a count no larger than the length, so an empty text is chopped by 0.
        return text.chopped(text.isEmpty() ? 0 : 1);
    // Close and the case key leave the text as it is.
    default:
        return text;
    }
}

QString KeyboardSearch::boxText(KeyboardMode mode, const QString& typed, QString* error) const
{
    switch (mode) {
    case KeyboardMode::Barcode:
        return typed;
    case KeyboardMode::ProductName:
        // value_or falls back to the typed text both when no name matches and when the look-up
        // fails.
        return NameLookup(m_db).firstProductName(typed, error).value_or(typed);
    case KeyboardMode::Customer:
        return NameLookup(m_db).firstCustomerName(typed, error).value_or(typed);
    }
    return typed;
}

} // namespace karven
