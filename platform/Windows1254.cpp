#include "platform/Windows1254.h"

#include <QList>
#include <QStringView>

namespace karven {

namespace {

// Bytes 0x80 to 0x9F; 0 marks the five positions the code page leaves empty.
constexpr char16_t upperControlRange[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178,
};

// Where the code page differs from Latin-1 above 0x9F: the six Turkish letters.
struct TurkishLetter
{
    char16_t unicode;
    unsigned char byte;
};
constexpr TurkishLetter turkishLetters[] = {
    {0x011E, 0xD0}, {0x0130, 0xDD}, {0x015E, 0xDE}, {0x011F, 0xF0}, {0x0131, 0xFD}, {0x015F, 0xFE},
};

int byteOf(uint c)
{
    if (c < 0x80)
        return int(c);
    for (const TurkishLetter& letter : turkishLetters) {
        if (letter.unicode == c)
            return letter.byte;
    }
    if (c >= 0xA0 && c <= 0xFF) {
        // The Latin-1 letters the Turkish ones replaced are not in the code page.
        for (const TurkishLetter& letter : turkishLetters) {
            if (letter.byte == c)
                return -1;
        }
        return int(c);
    }
    for (int i = 0; i < 32; ++i) {
        if (upperControlRange[i] != 0 && upperControlRange[i] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QByteArray toWindows1254(const QString& text, char replacement)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QByteArray bytes;
    bytes.reserve(composed.size());
    for (const uint c : QStringView(composed).toUcs4()) {
        const int byte = byteOf(c);
        bytes.append(byte < 0 ? replacement : char(byte));
    }
    return bytes;
}

} // namespace karven
