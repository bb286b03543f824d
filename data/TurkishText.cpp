#include "data/TurkishText.h"

#include <QChar>

#include <array>

#include <vector>

namespace karven::sqltext {

namespace {

constexpr char16_t DotlessSmallI = u'\u0131';
constexpr char16_t DottedCapitalI = u'\u0130';

// The alphabet used for ordering; q, w and x sit where the Latin alphabet puts them.
constexpr char16_t Alphabet[] = u"abc\u00e7defg\u011fh\u0131ijklmno\u00f6pqrs\u015ftu\u00fcvwxyz";

// Sort weight of one unit: spaces, digits and signs first, then letters in Turkish order (a circumflex vowel
// right after its plain vowel), then everything else by code.
int computeWeight(char32_t c)
{
    c = foldChar(c);
    int circumflex = 0;
    switch (c) {
    case u'\u00e2': c = u'a'; circumflex = 1; break;
    case u'\u00ee': c = u'i'; circumflex = 1; break;
    case u'\u00fb': c = u'u'; circumflex = 1; break;
    default: break;
    }
    for (int i = 0; Alphabet[i]; ++i) {
        if (Alphabet[i] == c)
            return 0x10000 + 2 * i + circumflex;
    }
    if (c < u'a')
        return int(c);
    return 0x20000 + int(c);
}

// Ordering runs this for every character compared: the Latin range comes from a table.
constexpr char32_t TableSize = 0x180;

int weight(char32_t c)
{
    static const std::array<int, TableSize> table = [] {
        std::array<int, TableSize> t{};
        for (char32_t i = 0; i < TableSize; ++i)
            t[i] = computeWeight(i);
        return t;
    }();
    return c < TableSize ? table[c] : computeWeight(c);
}

std::vector<char32_t> foldedCodePoints(const QString& text)
{
    std::vector<char32_t> out;
    out.reserve(size_t(text.size()));
    for (const char32_t c : text.toStdU32String())
        out.push_back(foldChar(c));
    return out;
}

// A pattern element: a literal code point, or one of the two wildcards.
struct PatternItem
{
    enum Kind { Literal, AnyOne, AnyRun } kind;
    char32_t c;
};

std::vector<PatternItem> compilePattern(const QString& pattern, char32_t escape)
{
    const std::vector<char32_t> folded = foldedCodePoints(pattern);
    const char32_t foldedEscape = escape ? foldChar(escape) : 0;
    std::vector<PatternItem> items;
    items.reserve(folded.size());
    for (size_t i = 0; i < folded.size(); ++i) {
        const char32_t c = folded[i];
        if (foldedEscape && c == foldedEscape && i + 1 < folded.size())
            items.push_back({PatternItem::Literal, folded[++i]});
        else if (c == U'%')
            items.push_back({PatternItem::AnyRun, 0});
        else if (c == U'_')
            items.push_back({PatternItem::AnyOne, 0});
        else
            items.push_back({PatternItem::Literal, c});
    }
    return items;
}

} // namespace

char32_t foldChar(char32_t c)
{
    if (c == U'I')
        return DotlessSmallI;
    if (c == DottedCapitalI)
        return U'i';
    return QChar::toLower(c);
}

int compareNames(const char16_t* a, qsizetype aLength, const char16_t* b, qsizetype bLength)
{
    const qsizetype n = std::min(aLength, bLength);
    for (qsizetype i = 0; i < n; ++i) {
        const int wa = weight(a[i]);
        const int wb = weight(b[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

bool likeMatches(const QString& pattern, const QString& text, char32_t escape)
{
    const std::vector<PatternItem> p = compilePattern(pattern, escape);
    const std::vector<char32_t> t = foldedCodePoints(text);
    // Greedy match that backtracks only to the last "%": linear for the patterns a search box produces.
    size_t pi = 0, ti = 0;
    size_t starP = size_t(-1), starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi].kind == PatternItem::AnyRun) {
            starP = pi++;
            starT = ti;
        } else if (pi < p.size() && (p[pi].kind == PatternItem::AnyOne || p[pi].c == t[ti])) {
            ++pi;
            ++ti;
        } else if (starP != size_t(-1)) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == PatternItem::AnyRun)
        ++pi;
    return pi == p.size();
}

} // namespace karven::sqltext
