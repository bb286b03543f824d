#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace karven {

// Stored colours are 32-bit values: $00BBGGRR for a plain colour (red in the lowest byte), $FF0000nn
// for the system colour with index nn, and the two special values below.
inline constexpr quint32 ColourNone = 0x1FFFFFFF;    // "clNone"
inline constexpr quint32 ColourDefault = 0x20000000; // "clDefault"

// Reads a stored colour text: one of the 52 colour names ("clRed", "clBtnFace"; letters a-z without
// regard to case, nothing trimmed), or a 32-bit integer: leading blanks, an optional sign, decimal
// digits or hexadecimal digits after "$", "x", "X", "0x" or "0X", nothing after the digits.
// Any other text, the empty text among them, gives nullopt and a Turkish message in *error.
std::optional<quint32> readColourText(const QString& text, QString* error = nullptr);

// The stored form: the first colour name with this value, else "$" and eight upper-case hex digits.
QString colourText(quint32 value);

// The colour to paint: system colours and the special values through a fixed table of the classic
// Windows defaults (clBtnFace is RGB 240,240,240; clNone paints white, clDefault like clBtnFace).
QColor toQColor(quint32 value);

// A plain colour as $00BBGGRR; an invalid QColor gives ColourNone.
quint32 fromQColor(const QColor& colour);

} // namespace karven
