#include "platform/TurkishText.h"

#include <array>

namespace karven {

namespace {

constexpr char16_t DotlessSmallI = u'ı';
constexpr char16_t DottedCapitalI = u'İ';

QChar turkishLowerChar(QChar c)
{
    if (c == QLatin1Char('I'))
        return QChar(DotlessSmallI);
    if (c == QChar(DottedCapitalI))
        return QLatin1Char('i');
    return c.toLower();
}

// Primary collation weight: class in the high half, rank within the class in the low half.
// Classes: blanks and punctuation, digits, letters of the Turkish alphabet (with q, w, x in their
// usual places), other letters.
using Weight = quint64;
constexpr Weight Ignorable = ~Weight(0);
constexpr Weight OtherClass = 0, DigitClass = 1, LetterClass = 2, ForeignLetterClass = 3;

constexpr Weight weight(Weight cls, quint32 rank)
{
    return (cls << 32) | rank;
}

const QString& alphabet()
{
    static const QString letters = QStringLiteral(u"abcçdefgğhıijklmnoöpqrsştuüvwxyz");
    return letters;
}

Weight computeWeight(QChar c)
{
    if (c.isMark())
        return Ignorable;
    const QChar lower = turkishLowerChar(c);
    qsizetype rank = alphabet().indexOf(lower);
    if (rank >= 0)
        return weight(LetterClass, quint32(rank));
    if (lower.digitValue() >= 0)
        return weight(DigitClass, quint32(lower.digitValue()));
    if (lower.isLetter()) {
        // â, î, û and other accented Latin letters sort with their base letter; the accent decides
        // only between otherwise equal texts.
        if (lower.decompositionTag() == QChar::Canonical) {
            const QString parts = lower.decomposition();
            rank = parts.isEmpty() ? -1 : alphabet().indexOf(turkishLowerChar(parts.front()));
            if (rank >= 0)
                return weight(LetterClass, quint32(rank));
        }
        return weight(ForeignLetterClass, lower.unicode());
    }
    return weight(OtherClass, c.unicode());
}

// Latin script and everything below it is looked up; the rest is computed when met.
constexpr std::size_t TableSize = 0x250;

Weight primaryWeight(QChar c)
{
    static const std::array<Weight, TableSize> table = [] {
        std::array<Weight, TableSize> t{};
        for (std::size_t i = 0; i < TableSize; ++i)
            t[i] = computeWeight(QChar(char16_t(i)));
        return t;
    }();
    return c.unicode() < TableSize ? table[c.unicode()] : computeWeight(c);
}

int sign(qsizetype value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Byte forms of the weights, in weight order: blanks and punctuation below U+007F in one byte and the rest
// of them after a marker, then digits, letters of the alphabet, and other letters after a marker.
constexpr char16_t OneByteOtherLimit = 0x7F;
constexpr quint8 OtherFirst = 0x01, OtherWide = 0x80, DigitFirst = 0x81, LetterFirst = 0x8B, ForeignWide = 0xAB;

void appendWeight(QByteArray& key, Weight w)
{
    const auto cls = w >> 32;
    const auto rank = quint32(w & 0xFFFFFFFFu);
    const auto wide = [&](quint8 marker) {
        key.append(char(marker));
        key.append(char(rank >> 8));
        key.append(char(rank & 0xFF));
    };
    switch (cls) {
    case OtherClass:
        if (rank < OneByteOtherLimit)
            key.append(char(OtherFirst + rank));
        else
            wide(OtherWide);
        break;
    case DigitClass:
        key.append(char(DigitFirst + rank));
        break;
    case LetterClass:
        key.append(char(LetterFirst + rank));
        break;
    default:
        wide(ForeignWide);
        break;
    }
}

} // namespace

QString turkishUpper(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c == QLatin1Char('i'))
            c = QChar(DottedCapitalI);
        else if (c == QChar(DotlessSmallI))
            c = QLatin1Char('I');
    }
    return result.toUpper();
}

QString turkishLower(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c == QLatin1Char('I'))
            c = QChar(DotlessSmallI);
        else if (c == QChar(DottedCapitalI))
            c = QLatin1Char('i');
    }
    return result.toLower();
}

QString turkishFold(const QString& text)
{
    QString result = text.normalized(QString::NormalizationForm_C);
    for (QChar& c : result) {
        if (c == QLatin1Char('I'))
            c = QChar(DotlessSmallI);
        else if (c == QChar(DottedCapitalI))
            c = QLatin1Char('i');
    }
    return result.toCaseFolded();
}

int turkishCompare(const QString& a, const QString& b)
{
    // Alphabet first, ignoring case, accents and combining marks.
    qsizetype i = 0, j = 0;
    while (true) {
        Weight wa = Ignorable, wb = Ignorable;
        while (i < a.size() && (wa = primaryWeight(a[i])) == Ignorable)
            ++i;
        while (j < b.size() && (wb = primaryWeight(b[j])) == Ignorable)
            ++j;
        if (i == a.size() || j == b.size())
            break;
        if (wa != wb)
            return wa < wb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i != a.size())
        return 1;
    if (j != b.size())
        return -1;

    // Then accents, still ignoring case.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype k = 0; k < common; ++k) {
        const char16_t ca = turkishLowerChar(a[k]).unicode();
        const char16_t cb = turkishLowerChar(b[k]).unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;

    return sign(QString::compare(a, b));
}

QByteArray turkishSortKey(const QString& text)
{
    // Not null even when empty: an empty name has an empty key, only a missing name has none.
    QByteArray key("");
    key.reserve(text.size());
    for (const QChar c : text) {
        const Weight w = primaryWeight(c);
        if (w != Ignorable)
            appendWeight(key, w);
    }
    return key;
}

} // namespace karven
