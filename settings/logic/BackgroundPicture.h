#pragma once

#include <QImage>
#include <QString>

namespace karven {

// "ARKAPLAN RESİM": the picture behind the main window's tiles, kept by its path in "ResimYolu" and shown
// again at every start. The file stays where it is.
namespace background {

QString storedPath();

// The picture dialog's filter, and the question asked while a picture is set.
QString dialogFilter();
QString questionTitle();
QString questionText();

struct Result
{
    bool ok = false;
    QImage picture;  // what the main window shows now; null after a removal
    QString message; // what the user is told
};

// Reads the chosen file as a picture and only then stores its full path. A file that is no picture
// changes nothing.
Result choose(const QString& path);
// Forgets the stored picture.
Result remove();

} // namespace background

} // namespace karven
