#pragma once

#include "platform/Beeper.h"

#include <QList>

#include <utility>

namespace karven::test {

// Records every beep as (frequency in Hz, length in ms) and plays nothing.
class RecordingBeeper final : public Beeper
{
public:
    void beep(int frequencyHz, int durationMs) override { m_beeps.append({frequencyHz, durationMs}); }

    const QList<std::pair<int, int>>& beeps() const { return m_beeps; }
    void clear() { m_beeps.clear(); }

private:
    QList<std::pair<int, int>> m_beeps;
};

} // namespace karven::test
