/*
 * Checks that test monitors stand in for the real screens until they are reset, and that beeps
 * made in tests are recorded. Also checks that ToneBeeper's samples have the asked length,
 * frequency and level in 16-bit mono and in float stereo. signChanges reads the raw buffer frame
 * by frame, checks that every channel of a frame holds the same sample, and counts zero crossings
 * to estimate the frequency.
 */
#include "platform/Beeper.h"
#include "platform/ScreenMetrics.h"

#include "support/TestEnvironment.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstring>

using karven::Beeper;
using karven::ScreenMetrics;
using karven::ToneBeeper;

TEST(ScreenMetrics, TestMonitorsReplaceTheRealOnesUntilReset)
{
    // As the assertions show, the first rectangle is the primary screen and the second is the
    // second monitor.
    ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768), QRect(1366, 0, 1920, 1080)});
    EXPECT_EQ(ScreenMetrics::primaryScreenSize(), QSize(1366, 768));
    EXPECT_EQ(ScreenMetrics::secondMonitor(), QRect(1366, 0, 1920, 1080));
    EXPECT_EQ(ScreenMetrics::monitors().size(), 2);

    ScreenMetrics::setForTesting({QRect(0, 0, 1024, 768)});
    EXPECT_FALSE(ScreenMetrics::secondMonitor().has_value());

    // After the reset the values come from QGuiApplication again, so this part needs a primary
    // screen.
    ScreenMetrics::resetForTesting();
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(ScreenMetrics::primaryScreenSize(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_EQ(ScreenMetrics::monitors().size(), QGuiApplication::screens().size());
}

TEST(Beeper, TestsRecordBeepsInsteadOfPlayingThem)
{
    Beeper::instance().beep(2500, 100);
    EXPECT_EQ(karven::test::testBeeper().beeps(), (QList<std::pair<int, int>>{{2500, 100}}));
}

namespace {

// Sign changes of one channel; a sine of f Hz over t seconds has about 2·f·t of them.
template <typename T> int signChanges(const QByteArray& data, int channels, T* peak)
{
    // Bytes at the end that do not make a whole frame are ignored.
    const qsizetype frames = data.size() / qsizetype(sizeof(T) * channels);
    int changes = 0;
    T previous = 0;
    *peak = 0;
    for (qsizetype i = 0; i < frames; ++i) {
        T value;
        // memcpy reads a sample at any byte offset without a misaligned pointer cast.
        std::memcpy(&value, data.constData() + i * channels * sizeof(T), sizeof(T));
        for (int c = 1; c < channels; ++c) {
            T other;
            std::memcpy(&other, data.constData() + (i * channels + c) * sizeof(T), sizeof(T));
            EXPECT_EQ(other, value);
        }
        if ((value > 0 && previous < 0) || (value < 0 && previous > 0))
            ++changes;
        // A zero sample does not replace previous, so a crossing that passes through an exact zero
        // is still counted once.
        if (value != 0)
            previous = value;
        if (value > *peak)
            *peak = value;
    }
    return changes;
}

} // namespace

TEST(ToneBeeper, ToneHasTheAskedLengthAndFrequencyInEveryFormat)
{
    QAudioFormat mono16;
    mono16.setSampleRate(8000);
    mono16.setChannelCount(1);
    mono16.setSampleFormat(QAudioFormat::Int16);
    const QByteArray a = ToneBeeper::toneSamples(mono16, 440, 250);
    // 8000 frames a second for 0.25 s is 2000 frames, each one two-byte sample.
    ASSERT_EQ(a.size(), 2000 * 2);
    qint16 peak16 = 0;
    // 2·440·0.25 = 220 crossings expected.
    EXPECT_NEAR(signChanges<qint16>(a, 1, &peak16), 220, 2);
    EXPECT_GT(peak16, 20000);

    QAudioFormat stereoFloat;
    stereoFloat.setSampleRate(48000);
    stereoFloat.setChannelCount(2);
    stereoFloat.setSampleFormat(QAudioFormat::Float);
    const QByteArray b = ToneBeeper::toneSamples(stereoFloat, 1000, 100);
    // 48000·0.1 = 4800 frames, each two channels of four-byte floats.
    ASSERT_EQ(b.size(), 4800 * 2 * 4);
    float peakF = 0;
    // 2·1000·0.1 = 200 crossings expected.
    EXPECT_NEAR(signChanges<float>(b, 2, &peakF), 200, 2);
    // Float samples must stay within full scale yet be loud.
    EXPECT_LE(peakF, 1.0f);
    EXPECT_GT(peakF, 0.5f);

    // A zero length and a default, unset QAudioFormat both give no samples.
    EXPECT_TRUE(ToneBeeper::toneSamples(mono16, 440, 0).isEmpty());
    EXPECT_TRUE(ToneBeeper::toneSamples(QAudioFormat(), 440, 100).isEmpty());
}

TEST(ToneBeeper, WithoutSoundTheSystemBeepStandsIn)
{
    int systemBeeps = 0;
    // The callback stands in for the system beep and counts how often the beeper falls back to it.
    ToneBeeper beeper([&] { ++systemBeeps; });
    beeper.beep(1000, 10);
    if (QMediaDevices::defaultAudioOutput().isNull())
        EXPECT_EQ(systemBeeps, 1);
    else
        EXPECT_LE(systemBeeps, 1); // a machine with sound plays the tone instead
}
