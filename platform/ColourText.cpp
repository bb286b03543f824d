#include "platform/ColourText.h"

#include "platform/QuotedText.h"

#include <array>

namespace karven {

namespace {

struct NamedColour
{
    const char* name;
    quint32 value;
};

constexpr quint32 SystemColour = 0xFF000000;

// In the order the writers search it; the first name with a value wins.
constexpr std::array<NamedColour, 52> NamedColours{{
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clActiveBorder", SystemColour | 10},
    {"clActiveCaption", SystemColour | 2},
    {"clAppWorkSpace", SystemColour | 12},
    {"clBackground", SystemColour | 1},
    {"clBtnFace", SystemColour | 15},
    {"clBtnHighlight", SystemColour | 20},
    {"clBtnShadow", SystemColour | 16},
    {"clBtnText", SystemColour | 18},
    {"clCaptionText", SystemColour | 9},
    {"clDefault", ColourDefault},
    {"clGradientActiveCaption", SystemColour | 27},
    {"clGradientInactiveCaption", SystemColour | 28},
    {"clGrayText", SystemColour | 17},
    {"clHighlight", SystemColour | 13},
    {"clHighlightText", SystemColour | 14},
    {"clHotLight", SystemColour | 26},
    {"clInactiveBorder", SystemColour | 11},
    {"clInactiveCaption", SystemColour | 3},
    {"clInactiveCaptionText", SystemColour | 19},
    {"clInfoBk", SystemColour | 24},
    {"clInfoText", SystemColour | 23},
    {"clMenu", SystemColour | 4},
    {"clMenuBar", SystemColour | 30},
    {"clMenuHighlight", SystemColour | 29},
    {"clMenuText", SystemColour | 7},
    {"clNone", ColourNone},
    {"clScrollBar", SystemColour | 0},
    {"cl3DDkShadow", SystemColour | 21},
    {"cl3DLight", SystemColour | 22},
    {"clWindow", SystemColour | 5},
    {"clWindowFrame", SystemColour | 6},
    {"clWindowText", SystemColour | 8},
}};

// The system colours by index, as a Windows desktop shows them out of the box.
constexpr std::array<QRgb, 31> SystemColours{{
    qRgb(200, 200, 200), // 0 scroll bar
    qRgb(0, 0, 0),       // 1 desktop
    qRgb(153, 180, 209), // 2 active caption
    qRgb(191, 205, 219), // 3 inactive caption
    qRgb(240, 240, 240), // 4 menu
    qRgb(255, 255, 255), // 5 window
    qRgb(100, 100, 100), // 6 window frame
    qRgb(0, 0, 0),       // 7 menu text
    qRgb(0, 0, 0),       // 8 window text
    qRgb(0, 0, 0),       // 9 caption text
    qRgb(180, 180, 180), // 10 active border
    qRgb(244, 247, 252), // 11 inactive border
    qRgb(171, 171, 171), // 12 application work space
    qRgb(51, 153, 255),  // 13 highlight
    qRgb(255, 255, 255), // 14 highlight text
    qRgb(240, 240, 240), // 15 button face
    qRgb(160, 160, 160), // 16 button shadow
    qRgb(109, 109, 109), // 17 grey text
    qRgb(0, 0, 0),       // 18 button text
    qRgb(0, 0, 0),       // 19 inactive caption text
    qRgb(255, 255, 255), // 20 button highlight
    qRgb(105, 105, 105), // 21 3D dark shadow
    qRgb(227, 227, 227), // 22 3D light
    qRgb(0, 0, 0),       // 23 tooltip text
    qRgb(255, 255, 225), // 24 tooltip background
    qRgb(0, 0, 0),       // 25 has no colour of its own
    qRgb(0, 102, 204),   // 26 hot-tracked item
    qRgb(185, 209, 234), // 27 active caption gradient
    qRgb(215, 228, 242), // 28 inactive caption gradient
    qRgb(51, 153, 255),  // 29 menu highlight
    qRgb(240, 240, 240), // 30 menu bar
}};

// Only the letters a-z match without regard to case; every other character must be the same.
bool sameName(const QString& text, const char* name)
{
    const qsizetype length = qsizetype(qstrlen(name));
    if (text.size() != length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        char n = name[i];
        if (n >= 'A' && n <= 'Z')
            n = char(n - 'A' + 'a');
        if (c != char16_t(n))
            return false;
    }
    return true;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<quint32> readInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }

    bool hex = false;
    if (i < text.size() &&
        (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;

    const int base = hex ? 16 : 10;
    // Decimal: the magnitude may reach 2^31 only for a negative value; hexadecimal fills 32 bits.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
        if (magnitude > limit)
            return std::nullopt;
    }
    const quint32 value = quint32(magnitude);
    return negative ? quint32(0u - value) : value;
}

} // namespace

std::optional<quint32> readColourText(const QString& text, QString* error)
{
    for (const NamedColour& named : NamedColours) {
        if (sameName(text, named.name))
            return named.value;
    }
    if (const std::optional<quint32> value = readInteger(text))
        return value;
    if (error)
        *error = QStringLiteral("'%1' geçerli bir renk değeri değil.").arg(quotedPiece(text));
    return std::nullopt;
}

QString colourText(quint32 value)
{
    for (const NamedColour& named : NamedColours) {
        if (named.value == value)
            return QLatin1String(named.name);
    }
    return QLatin1Char('$') + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QColor toQColor(quint32 value)
{
    if (value == ColourDefault)
        return QColor(SystemColours[15]);
    if ((value & 0xFF000000) == SystemColour) {
        const quint32 index = value & 0xFF;
        return QColor(index < SystemColours.size() ? SystemColours[index] : qRgb(0, 0, 0));
    }
    // Any other value paints its low three bytes, clNone thus white.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 fromQColor(const QColor& colour)
{
    if (!colour.isValid())
        return ColourNone;
    const QRgb rgb = colour.rgb();
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

} // namespace karven
