/*
 * Builds, for tests, picture files that are small on disk but costly to decode, plus a receipt
 * template that prints given pictures. The JPEG and GIF builders assemble their bytes in memory,
 * laying 16-bit fields out through append16, and hand them to writeFile. The PGM builder instead
 * streams its padding to the file in 1 MiB chunks, so a large blank count needs no buffer of its
 * size. pictureReceiptTemplate only builds text and writes no file.
 */
#include "support/CostlyPictures.h"

#include <QByteArray>
#include <QFile>

namespace karven::test {

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write fails as well as a failed open, so a partly written file counts as not
    // written.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Only the low 16 bits of value are kept; e.g. 300 gives 0x01 0x2C when big-endian and 0x2C 0x01
// otherwise.
void append16(QByteArray& bytes, int value, bool bigEndian)
{
    const char high = char((value >> 8) & 0xFF);
    const char low = char(value & 0xFF);
    bytes.append(bigEndian ? high : low);
    bytes.append(bigEndian ? low : high);
}

} // namespace

bool writeEmptyScansJpeg(const QString& path, int side, int scans)
{
    QByteArray jpeg("\xFF\xD8", 2);
    // One quantization table of ones.
    jpeg.append("\xFF\xDB", 2);
    // 67 is the two length bytes themselves, the one byte after them and the 64 entries.
    append16(jpeg, 67, true);
    jpeg.append('\0');
    jpeg.append(64, '\1');
    // Progressive, 8 bits, one grey component.
    jpeg.append("\xFF\xC2", 2);
    // 11 is the two length bytes, one byte of bits, two each for height and width, the component
    // count and three bytes for the one component.
    append16(jpeg, 11, true);
    jpeg.append(char(8));
    append16(jpeg, side, true);
    append16(jpeg, side, true);
    jpeg.append(char(1)).append(char(1)).append(char(0x11)).append('\0');
    // A DC and an AC table, each of one code of one bit.
    for (const char tableClass : {char(0x00), char(0x10)}) {
        jpeg.append("\xFF\xC4", 2);
        // The length is 20: itself, the class byte, 16 counts and the single value.
        append16(jpeg, 2 + 1 + 16 + 1, true);
        jpeg.append(tableClass).append(char(1)).append(15, '\0').append('\0');
    }
    const auto scan = [&](int first, int last) {
        jpeg.append("\xFF\xDA", 2);
        append16(jpeg, 8, true);
        jpeg.append(char(1)).append(char(1)).append('\0').append(char(first)).append(char(last)).append('\0');
    };
    // The first scan covers 0 to 0 and every later one 1 to 63, so scans counts them all; a scans
    // of 1 or less writes only the first.
    scan(0, 0);
    for (int i = 1; i < scans; ++i)
        scan(1, 63);
    jpeg.append("\xFF\xD9", 2);
    return writeFile(path, jpeg);
}

bool writeRunOnGif(const QString& path, int dataBytes)
{
    QByteArray gif("GIF89a");
    append16(gif, 1, false);
    append16(gif, 1, false);
    gif.append(char(0x80)).append('\0').append('\0'); // a table of two colours
    gif.append("\0\0\0\xFF\xFF\xFF", 6);
    gif.append(',');
    append16(gif, 0, false);
    append16(gif, 0, false);
    append16(gif, 1, false);
    append16(gif, 1, false);
    gif.append('\0');
    constexpr int MinimumCodeSize = 2;
    gif.append(char(MinimumCodeSize));

    // The codes, packed from the lowest bit: a clear code, a colour, then each time the newest string of the table
    // (a string one longer than the last), and once the table is full its longest string again and again.
    QByteArray codes;
    quint32 bits = 0;
    int held = 0;
    // put stacks width bits above those held and flushes whole bytes; bits left over at the end
    // that fill no byte are never written.
    const auto put = [&](int code, int width) {
        bits |= quint32(code) << held;
        held += width;
        while (held >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            held -= 8;
        }
    };
    // With a minimum size of 2, clear is 4, the first free entry is 6 and codes start 3 bits wide.
    const int clear = 1 << MinimumCodeSize;
    int width = MinimumCodeSize + 1;
    int next = clear + 2;
    put(clear, width);
    put(0, width);
    // Each code adds at most two bytes, so codes can pass dataBytes by one byte.
    while (codes.size() < dataBytes) {
        put(next < 4096 ? next : 4095, width);
        if (next < 4096) {
            ++next;
            // Entry 7 goes out in 3 bits and 8 in 4; width stops at 12, where next stays at 4096
            // and 4095 is sent each time.
            if (next == (1 << width) && width < 12)
                ++width;
        }
    }
    // Sub-blocks hold at most 255 bytes, each led by its size; 600 bytes give 255, 255 and 90.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size())).append(block);
    }
    gif.append('\0').append(';');
    return writeFile(path, gif);
}

bool writePaddedPgm(const QString& path, qint64 blanks)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("P2\n1 1\n255\n") < 0)
        return false;
    const QByteArray chunk(1 << 20, ' ');
    // For 2.5 MiB of blanks this writes 1 MiB, 1 MiB and 0.5 MiB; zero or negative blanks writes
    // none.
    for (qint64 left = blanks; left > 0; left -= chunk.size()) {
        if (file.write(chunk.constData(), std::min<qint64>(left, chunk.size())) < 0)
            return false;
    }
    return file.write("7\n") == 2;
}

QString pictureReceiptTemplate(const QString& titlePicture, const QString& linePicture)
{
    const QString cart = QStringLiteral("frxDBDatasetGeciciSatilanUrunler");
    QString bands;
    // With no title picture the template has only the cart band.
    if (!titlePicture.isEmpty())
        bands +=
            QStringLiteral(R"({"kind": "reportTitle", "name": "RT", "height": 20, "objects": [{"type": "picture", )"
                           R"("left": 0, "top": 0, "width": 50, "height": 20, "text": "%1"}]}, )")
                .arg(titlePicture);
    QString lineObjects =
        QStringLiteral(
            R"({"type": "text", "left": 0, "top": 0, "width": 40, "height": 4, "text": "[%1.\"UrunAdi\"]"}, )"
            R"({"type": "text", "left": 40, "top": 0, "width": 16, "height": 4, )"
            R"("text": "[%1.\"UrunSatisTutari\"]"})")
            .arg(cart);
    if (!linePicture.isEmpty())
        lineObjects += QStringLiteral(R"(, {"type": "picture", "left": 0, "top": 4, "width": 50, "height": 4, )"
                                      R"("text": "%1"})")
                           .arg(linePicture);
    // The cart dataset names both the fields read in each line and the band's dataSet.
    bands += QStringLiteral(R"({"kind": "masterData", "name": "M", "height": 8, "objects": [%1], "dataSet": "%2"})")
                 .arg(lineObjects, cart);
    return QStringLiteral(R"({"karvenSablon": 1, "name": "x", "page": {"width": 58, "height": 297, "endless": true, )"
                          R"("margins": {"left": 1, "top": 1, "right": 1, "bottom": 1}}, "bands": [%1]})")
        .arg(bands);
}

} // namespace karven::test
