/*
 * Decides whether a spreadsheet number format shows a date or time, and renders a serial day
 * number through such a format in Turkish. The format code is split into tokens: literal text,
 * date and time parts, AM/PM marks and second fractions, with "m" resolved to minute or month by
 * its neighbours. dateCode uses the tokens only to tell a date format from other formats. dateText
 * turns the serial into a date and a time of day, then fills each token from them.
 */
#include "spreadsheet/NumberFormat.h"

#include <QDate>
#include <QList>
#include <QLocale>

#include <cmath>

namespace karven::numberFormat {

namespace {

// The built-in date and time formats as a Turkish session of Excel or LibreOffice shows them.
std::optional<QString> builtInDate(int id)
{
    // Ids 14 to 22 and 45 to 47 have fixed codes. Every other id returns nullopt, and the
    // workbook's own code is examined instead.
    switch (id) {
    case 14:
        return QStringLiteral("dd/mm/yyyy");
    case 15:
        return QStringLiteral("d-mmm-yy");
    case 16:
        return QStringLiteral("d-mmm");
    case 17:
        return QStringLiteral("mmm-yy");
    case 18:
        return QStringLiteral("h:mm AM/PM");
    case 19:
        return QStringLiteral("h:mm:ss AM/PM");
    case 20:
        return QStringLiteral("hh:mm");
    case 21:
        return QStringLiteral("hh:mm:ss");
    case 22:
        return QStringLiteral("dd/mm/yyyy hh:mm");
    case 45:
        return QStringLiteral("mm:ss");
    case 46:
        return QStringLiteral("[h]:mm:ss");
    case 47:
        return QStringLiteral("mm:ss.0");
    default:
        return std::nullopt;
    }
}

// One piece of a format code: text shown as it stands, or a part of the date or time.
struct Token
{
    enum Kind { Literal, Year, Month, Day, Hour, Minute, Second, AmPm, Fraction };
    Kind kind = Literal;
    int count = 0;        // letters: "yyyy" 4, "mmm" 3; a fraction's digits
    bool elapsed = false; // "[h]": hours counted past a day
    bool shortAmPm = false;
    QString text;
};

bool isDateLetter(QChar c)
{
    // Compared in lower case, so "YYYY" and "yyyy" are the same letter.
    switch (c.toLower().unicode()) {
    case 'y':
    case 'm':
    case 'd':
    case 'h':
    case 's':
        return true;
    default:
        return false;
    }
}

// The first section's pieces (the rest are for negative numbers and text). Unknown letters stand as they are.
QList<Token> tokens(QStringView code)
{
    QList<Token> out;
    // Consecutive literal text is merged into the last literal token, so the minute check below
    // finds at most one literal between two parts.
    const auto literal = [&out](const QString& text) {
        if (!out.isEmpty() && out.last().kind == Token::Literal)
            out.last().text += text;
        else
            out.append({Token::Literal, 0, false, false, text});
    };
    for (qsizetype i = 0; i < code.size();) {
        const QChar c = code[i];
        const QChar lower = c.toLower();
        // Reading stops at the first section separator outside quotes. A ';' inside quotes is
        // consumed with the quoted text.
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('"')) {
            const qsizetype end = code.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote takes the rest of the code as literal text.
            literal(code.mid(i + 1, end < 0 ? -1 : end - i - 1).toString());
            i = end < 0 ? code.size() : end + 1;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // An escaped letter stands; "_x" leaves a blank as wide as x; "*x" fills the cell with x.
            if (i + 1 < code.size() && c == QLatin1Char('\\'))
                literal(code.mid(i + 1, 1).toString());
            else if (c == QLatin1Char('_'))
                literal(QStringLiteral(" "));
            // Each of these consumes two characters. "*x" and a trailing backslash add nothing.
            i += 2;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            const QStringView inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1);
            // Elapsed time ("[h]", "[mm]"); colours, conditions and locales ("[$-41F]") show nothing.
            if (!inside.isEmpty() && isDateLetter(inside[0]) && inside.count(inside[0]) == inside.size()) {
                const QChar unit = inside[0].toLower();
                out.append({unit == QLatin1Char('h')   ? Token::Hour
                            : unit == QLatin1Char('m') ? Token::Minute
                            : unit == QLatin1Char('s') ? Token::Second
                                                       : Token::Literal,
                            int(inside.size()), true, false, QString()});
            }
            i = end < 0 ? code.size() : end + 1;
        } else if (code.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out.append({Token::AmPm, 0, false, false, QString()});
            i += 5;
        } else if (code.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            out.append({Token::AmPm, 0, false, true, QString()});
            i += 3;
        } else if (isDateLetter(c)) {
            // A run of one letter, in either case, is one token: "yyyy" gives Year with count 4,
            // and "MMm" gives Month with count 3.
            qsizetype n = 1;
            while (i + n < code.size() && code[i + n].toLower() == lower)
                ++n;
            const Token::Kind kind = lower == QLatin1Char('y')   ? Token::Year
                                     : lower == QLatin1Char('m') ? Token::Month
                                     : lower == QLatin1Char('d') ? Token::Day
                                     : lower == QLatin1Char('h') ? Token::Hour
                                                                 : Token::Second;
            out.append({kind, int(n), false, false, QString()});
            i += n;
        } else if (c == QLatin1Char('.') && !out.isEmpty() && out.last().kind == Token::Second && i + 1 < code.size() &&
                   code[i + 1] == QLatin1Char('0')) {
            qsizetype n = 0;
            while (i + 1 + n < code.size() && code[i + 1 + n] == QLatin1Char('0'))
                ++n;
            out.append({Token::Fraction, int(std::min<qsizetype>(n, 3)), false, false, QString()});
            i += 1 + n;
        } else if (c == QLatin1Char('/')) {
            // A slash is shown as a dot, so "dd/mm/yyyy" renders with dots between day, month and
            // year.
            literal(QStringLiteral("."));
            ++i;
        } else if (c == QLatin1Char('@')) {
            ++i;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    // "m" is the minute right after an hour or right before a second, as spreadsheet programs read it.
    for (qsizetype k = 0; k < out.size(); ++k) {
        // Only one- and two-letter months are candidates. "mmm" and longer always stay month
        // names.
        if (out[k].kind != Token::Month || out[k].count > 2)
            continue;
        qsizetype before = k - 1;
        while (before >= 0 && out[before].kind == Token::Literal)
            --before;
        qsizetype after = k + 1;
        while (after < out.size() && out[after].kind == Token::Literal)
            ++after;
        // Literals are skipped in both directions, so the colon in "h:mm" does not stop the
        // look-back. In "dd.mm.yy" the "mm" stays a month.
        if ((before >= 0 && out[before].kind == Token::Hour) ||
            (after < out.size() && out[after].kind == Token::Second))
            out[k].kind = Token::Minute;
    }
    return out;
}

QString padded(qint64 value, int width)
{
    // Zero-padded to the width: padded(7, 2) is "07". A longer value is kept whole.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// "mmmm" and "dddd" name the month and the day in full, "mmm" and "ddd" cut short.
QLocale::FormatType nameFormat(int letters)
{
    return letters >= 4 ? QLocale::LongFormat : QLocale::ShortFormat;
}

} // namespace

std::optional<QString> dateCode(int id, QStringView code)
{
    // A built-in date id wins whatever code the workbook gives.
    if (const std::optional<QString> builtIn = builtInDate(id))
        return builtIn;
    // An id below 164 with no code yields nullopt at once. From 164 up, an empty code reaches the
    // token check, which finds no part and also yields nullopt.
    if (id < 164 && code.isEmpty())
        return std::nullopt;
    // Only the first MaxCodeLength characters are examined and returned.
    const QStringView kept = code.left(MaxCodeLength);
    for (const Token& t : tokens(kept)) {
        // Any date or time part makes it a date format. Literals and AM/PM alone do not, so "0.00"
        // or "General" yields nullopt.
        if (t.kind != Token::Literal && t.kind != Token::AmPm)
            return kept.toString();
    }
    return std::nullopt;
}

QString dateText(double serial, bool base1904, QStringView code)
{
    // Excel's last day is 31.12.9999.
    constexpr double LastSerial = 2958466;
    // Negative, infinite or NaN serials, and those from the last day's end on, render as "#####".
    if (!std::isfinite(serial) || serial < 0 || serial >= LastSerial)
        return QStringLiteral("#####");
    const QList<Token> pieces = tokens(code);
    bool twelveHours = false;
    bool fraction = false;
    for (const Token& t : pieces) {
        twelveHours = twelveHours || t.kind == Token::AmPm;
        fraction = fraction || t.kind == Token::Fraction;
    }
    // Rounded to the second unless the format shows its fraction, as spreadsheet programs show a time: 23:59:59,9
    // is the next day's 00:00.
    const qint64 unit = fraction ? 1 : 1000;
    // Serial 0.999999 without a fraction gives 0.999999 × 86400 = 86399.9136 seconds, which rounds
    // to 86400. days becomes 1 and the time of day 0.
    const qint64 milliseconds = std::llround(serial * 86400000.0 / double(unit)) * unit;
    const qint64 days = milliseconds / 86400000;
    const qint64 ofDay = milliseconds % 86400000;
    // Excel counts 1900 as a leap year: from 1 March 1900 its serials are days from 30 December 1899.
    const QDate date = base1904 ? QDate(1904, 1, 1).addDays(days)
                                : (days >= 61 ? QDate(1899, 12, 30) : QDate(1899, 12, 31)).addDays(days);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const qint64 hour = ofDay / 3600000;
    const qint64 minute = ofDay / 60000 % 60;
    const qint64 second = ofDay / 1000 % 60;
    QString text;
    for (const Token& t : pieces) {
        switch (t.kind) {
        case Token::Literal:
            text += t.text;
            break;
        case Token::Year:
            // One or two y show the last two digits, three or more the four-digit year.
            text += t.count <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
            break;
        case Token::Month:
            // Three letters give the short Turkish month name, four or more the full name. One or
            // two letters pad to that width: month 3 shows as "3" with "m" and "03" with "mm".
            text += t.count >= 3 ? turkish.monthName(date.month(), nameFormat(t.count)) : padded(date.month(), t.count);
            break;
        case Token::Day:
            text += t.count >= 3 ? turkish.dayName(date.dayOfWeek(), nameFormat(t.count)) : padded(date.day(), t.count);
            break;
        case Token::Hour: {
            // An elapsed hour adds the whole days: serial 1.5 with "[h]" gives 24 + 12 = 36.
            qint64 shown = t.elapsed ? days * 24 + hour : hour;
            if (twelveHours && !t.elapsed)
                shown = shown % 12 == 0 ? 12 : shown % 12;
            // The width is capped at 2, so "hhh" still pads to two digits. Elapsed hours longer
            // than two digits are shown whole.
            text += padded(shown, std::min(t.count, 2));
            break;
        }
        case Token::Minute:
            // An elapsed minute counts from serial 0: serial 1.5 with "[mm]" gives 129600000 /
            // 60000 = 2160.
            text += padded(t.elapsed ? milliseconds / 60000 : minute, std::min(t.count, 2));
            break;
        case Token::Second:
            text += padded(t.elapsed ? milliseconds / 1000 : second, std::min(t.count, 2));
            break;
        case Token::Fraction:
            // Without rounding to the second, milliseconds are exact. 123 ms with "ss.00" shows
            // ",12", cut and not rounded.
            text += QLatin1Char(',') + padded(ofDay % 1000, 3).left(t.count);
            break;
        case Token::AmPm: {
            // The mark follows the 24-hour hour and uses the Turkish locale's AM and PM texts. The
            // short form keeps their first character.
            const QString mark = hour < 12 ? turkish.amText() : turkish.pmText();
            text += t.shortAmPm ? mark.left(1) : mark;
            break;
        }
        }
    }
    return text;
}

} // namespace karven::numberFormat
