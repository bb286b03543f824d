#pragma once

#include <QString>

#include <gtest/gtest.h>

namespace karven::test {

// A message built from a value of thousands of letters: short enough to read at once, with the cut shown by "…"
// and the message's own words kept (`kept`, when given).
inline ::testing::AssertionResult quotesAShortPiece(const QString& message, const QString& kept = QString())
{
    constexpr qsizetype Longest = 400;
    if (message.size() > Longest)
        return ::testing::AssertionFailure() << message.size() << " letters: " << message.left(120).toStdString();
    if (!message.contains(QChar(0x2026)))
        return ::testing::AssertionFailure() << "no visible cut: " << message.toStdString();
    if (!message.contains(kept))
        return ::testing::AssertionFailure()
               << "\"" << kept.toStdString() << "\" is missing: " << message.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace karven::test
