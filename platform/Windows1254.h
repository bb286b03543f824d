#pragma once

#include <QByteArray>
#include <QString>

namespace karven {

// Text in the Turkish Windows code page (one byte per character), for files that programs outside the
// system read. The text is brought to composed form first, so "s" plus a combining cedilla is "ş"; each
// character the code page lacks becomes one replacement byte (an emoji too, though it takes two QChars).
QByteArray toWindows1254(const QString& text, char replacement = '?');

} // namespace karven
