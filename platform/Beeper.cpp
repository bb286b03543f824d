/*
 * Plays the till's beeps. Beeper::instance hands out the installed beeper or a static ToneBeeper.
 * ToneBeeper::beep builds a sine tone with toneSamples and feeds it from an in-memory buffer to an
 * audio sink, which frees itself once playback goes idle. stop() detaches the tracked sink before
 * each new beep and on destruction. With no output device, no usable sample format or a sink that
 * fails to start, the supplied system beep runs instead, if one was given.
 */
#include "platform/Beeper.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace karven {

namespace {

Beeper* g_beeper = nullptr;

template <typename T> void put(char* out, T value)
{
    std::memcpy(out, &value, sizeof value);
}

} // namespace

Beeper& Beeper::instance()
{
    // Built with no system beep, so when audio fails this default stays silent.
    static ToneBeeper fallback;
    return g_beeper ? *g_beeper : fallback;
}

void Beeper::setInstance(Beeper* beeper)
{
    g_beeper = beeper;
}

ToneBeeper::ToneBeeper(std::function<void()> systemBeep) : m_systemBeep(std::move(systemBeep)) {}

ToneBeeper::~ToneBeeper()
{
    stop();
}

QByteArray ToneBeeper::toneSamples(const QAudioFormat& format, int frequencyHz, int durationMs)
{
    const int rate = format.sampleRate();
    const int channels = format.channelCount();
    const int bytes = format.bytesPerSample();
    if (rate <= 0 || channels <= 0 || bytes <= 0 || frequencyHz <= 0 || durationMs <= 0)
        return {};
    // At 44100 Hz and 100 ms this gives 4410 frames and a fade of 220 frames (5 ms). The fade is
    // capped at half the frames so that a very short tone still ramps up and down.
    const qint64 frames = qint64(rate) * durationMs / 1000;
    const qint64 fadeFrames = std::min<qint64>(qint64(rate) * 5 / 1000, frames / 2);
    QByteArray data(frames * channels * bytes, Qt::Uninitialized);
    char* out = data.data();
    for (qint64 i = 0; i < frames; ++i) {
        double gain = 0.8;
        if (fadeFrames > 0)
            gain *= std::min(1.0, double(std::min(i, frames - 1 - i)) / double(fadeFrames));
        const double v = gain * std::sin(2.0 * std::numbers::pi * frequencyHz * double(i) / rate);
        for (int c = 0; c < channels; ++c, out += bytes) {
            switch (format.sampleFormat()) {
            case QAudioFormat::UInt8:
                put(out, quint8(std::lround(128 + v * 127)));
                break;
            case QAudioFormat::Int16:
                put(out, qint16(std::lround(v * 32767)));
                break;
            case QAudioFormat::Int32:
                put(out, qint32(std::lround(v * 2147483647.0)));
                break;
            case QAudioFormat::Float:
                put(out, float(v));
                break;
            // An unsupported sample format yields no samples, which makes beep fall back to the
            // system beep.
            default:
                return {};
            }
        }
    }
    return data;
}

void ToneBeeper::beep(int frequencyHz, int durationMs)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isNull() && !device.isFormatSupported(format))
        format = device.preferredFormat();
    const QByteArray samples = device.isNull() ? QByteArray() : toneSamples(format, frequencyHz, durationMs);
    if (samples.isEmpty()) {
        if (m_systemBeep)
            m_systemBeep();
        return;
    }

    auto* buffer = new QBuffer;
    buffer->setData(samples);
    buffer->open(QIODevice::ReadOnly);
    auto* sink = new QAudioSink(device, format);
    // The sink owns the buffer, so deleting the sink frees both.
    buffer->setParent(sink);
    // m_sink is a QPointer, so it turns null once the sink deletes itself after playing out, and
    // stop() then has nothing to do.
    m_sink = sink;
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        // The tone has played out (or the output stopped): free the output.
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            sink->disconnect();
            sink->stop();
            sink->deleteLater();
        }
    });
    sink->start(buffer);
    if (sink->error() != QAudio::NoError) {
        stop();
        if (m_systemBeep)
            m_systemBeep();
    }
}

void ToneBeeper::stop()
{
    if (m_sink) {
        QAudioSink* sink = m_sink;
        m_sink = nullptr;
        // Disconnecting first keeps the stateChanged handler from acting again on the sink being
        // stopped.
        sink->disconnect();
        sink->stop();
        sink->deleteLater();
    }
}

} // namespace karven
