#include "data/LikeMatch.h"

#include "platform/TurkishText.h"

#include <string>
#include <vector>

namespace karven::sqltext {

namespace {

// A pattern element: a literal code point, or one of the two wildcards.
struct PatternItem
{
    enum Kind { Literal, AnyOne, AnyRun } kind;
    char32_t c;
};

std::vector<PatternItem> compilePattern(const QString& pattern, char32_t escape)
{
    const std::u32string folded = turkishFold(pattern).toStdU32String();
    const std::u32string foldedEscape =
        escape ? turkishFold(QString::fromUcs4(&escape, 1)).toStdU32String() : std::u32string();
    const char32_t esc = foldedEscape.size() == 1 ? foldedEscape.front() : 0;
    std::vector<PatternItem> items;
    items.reserve(folded.size());
    for (size_t i = 0; i < folded.size(); ++i) {
        const char32_t c = folded[i];
        if (esc && c == esc && i + 1 < folded.size())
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

bool likeMatches(const QString& pattern, const QString& text, char32_t escape)
{
    const std::vector<PatternItem> p = compilePattern(pattern, escape);
    const std::u32string t = turkishFold(text).toStdU32String();
    // Greedy match that backtracks only to the last "%".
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
