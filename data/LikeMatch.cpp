#include "data/LikeMatch.h"

#include "platform/TurkishText.h"

#include <array>
#include <optional>

namespace karven::sqltext {

namespace {

// Below U+0300 (Latin letters with their accents, Turkish ones included) no text changes when composed and
// case folding goes letter by letter, so the fold of a text there is the fold of each of its letters: looked up
// in this table, made from turkishFold itself. Letters whose fold is not one letter fall back to turkishFold.
constexpr char16_t FastLimit = 0x300;
constexpr char32_t NoFastFold = 0;

const std::array<char32_t, FastLimit>& fastFolds()
{
    static const std::array<char32_t, FastLimit> table = [] {
        std::array<char32_t, FastLimit> folds{};
        for (char16_t c = 1; c < FastLimit; ++c) {
            const QString folded = turkishFold(QString(QChar(c)));
            folds[c] = folded.size() == 1 && !folded.at(0).isSurrogate() ? folded.at(0).unicode() : NoFastFold;
        }
        return folds;
    }();
    return table;
}

// The folded text as code points: by the table when every letter has a fold there, else by turkishFold.
void foldText(QStringView text, std::u32string& out)
{
    const auto& folds = fastFolds();
    out.clear();
    out.reserve(size_t(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char32_t f = u < FastLimit ? folds[u] : NoFastFold;
        if (f == NoFastFold) {
            out = turkishFold(text.toString()).toStdU32String();
            return;
        }
        out.push_back(f);
    }
}

} // namespace

LikePattern::LikePattern(const QString& pattern, char32_t escape)
{
    const std::u32string folded = turkishFold(pattern).toStdU32String();
    const std::u32string foldedEscape =
        escape ? turkishFold(QString::fromUcs4(&escape, 1)).toStdU32String() : std::u32string();
    const char32_t esc = foldedEscape.size() == 1 ? foldedEscape.front() : 0;
    m_items.reserve(folded.size());
    for (size_t i = 0; i < folded.size(); ++i) {
        const char32_t c = folded[i];
        if (esc && c == esc && i + 1 < folded.size())
            m_items.push_back({Item::Literal, folded[++i]});
        else if (c == U'%')
            m_items.push_back({Item::AnyRun, 0});
        else if (c == U'_')
            m_items.push_back({Item::AnyOne, 0});
        else
            m_items.push_back({Item::Literal, c});
    }
}

bool LikePattern::matches(QStringView text) const
{
    thread_local std::u32string t;
    foldText(text, t);
    const std::vector<Item>& p = m_items;
    // Greedy match that backtracks only to the last "%".
    size_t pi = 0, ti = 0;
    size_t starP = size_t(-1), starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi].kind == Item::AnyRun) {
            starP = pi++;
            starT = ti;
        } else if (pi < p.size() && (p[pi].kind == Item::AnyOne || p[pi].c == t[ti])) {
            ++pi;
            ++ti;
        } else if (starP != size_t(-1)) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == Item::AnyRun)
        ++pi;
    return pi == p.size();
}

} // namespace karven::sqltext
