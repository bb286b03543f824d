#pragma once

#include <QByteArray>
#include <QPointer>

#include <functional>

class QAudioFormat;
class QAudioSink;

namespace karven {

// The till's beeps. Tests install a recording fake.
class Beeper
{
public:
    virtual ~Beeper() = default;
    virtual void beep(int frequencyHz, int durationMs) = 0;

    // The process-wide beeper: the installed one, else a ToneBeeper without a fallback.
    static Beeper& instance();
    // Not owned; nullptr goes back to the default.
    static void setInstance(Beeper* beeper);
};

// Plays a sine tone through the default audio output without blocking; a new beep cuts off the one
// still playing. Without an audio device (or when the output fails) the system beep stands in.
class ToneBeeper final : public Beeper
{
public:
    explicit ToneBeeper(std::function<void()> systemBeep = {});
    ~ToneBeeper() override;

    void beep(int frequencyHz, int durationMs) override;

    // The samples of a tone in the given format (mono or several channels, the same sample in each),
    // faded in and out over a few milliseconds so that it does not click.
    static QByteArray toneSamples(const QAudioFormat& format, int frequencyHz, int durationMs);

private:
    void stop();

    std::function<void()> m_systemBeep;
    QPointer<QAudioSink> m_sink;
};

} // namespace karven
