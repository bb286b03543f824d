#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

namespace karven::sqltext {

// A LIKE pattern with Turkish case folding ("i" matches "İ", "ı" matches "I"): "%" any run, "_" one character,
// escape (when not 0) takes the next character literally. Compiled once, matched against many texts: the
// database keeps one per statement, so a name search folds its pattern once, not once per row.
class LikePattern
{
public:
    LikePattern(const QString& pattern, char32_t escape);
    bool matches(QStringView text) const;

private:
    struct Item
    {
        enum Kind { Literal, AnyOne, AnyRun } kind;
        char32_t c;
    };
    std::vector<Item> m_items;
};

} // namespace karven::sqltext
