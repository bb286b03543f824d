// A second writer for the file writer's tests, in a process of its own.
//   hold <file>                   prepares a write of <file>, prints its temporary's path and waits to be killed
//   write <file> <letter> <count> writes <file> <count> times with 64 KiB of <letter>; after each write the
//                                 file must hold 64 KiB of one letter; prints each fault, exits 1 if any
#include "platform/FileWriter.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr qsizetype contentSize = 64 * 1024;

bool isOneWholeContent(const QByteArray& bytes)
{
    return bytes.size() == contentSize && bytes.count(bytes.front()) == contentSize;
}

int hold(const QString& path)
{
    karven::PreparedFile file;
    QString error;
    if (!file.prepare(path, "yarım", &error)) {
        std::printf("hata %s\n", error.toUtf8().constData());
        return 1;
    }
    std::printf("%s\n", QFile::encodeName(file.temporaryPath()).constData());
    std::fflush(stdout);
    // Wait for the test to kill us (or to close our input).
    while (std::getchar() != EOF) {
    }
    return 0;
}

int write(const QString& path, char letter, int count)
{
    const QByteArray content(contentSize, letter);
    int faults = 0;
    for (int i = 0; i < count; ++i) {
        QString error;
        if (!karven::writeFileWhole(path, content, &error)) {
            std::printf("yazılamadı: %s\n", error.toUtf8().constData());
            ++faults;
        }
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (!isOneWholeContent(bytes)) {
            std::printf("yarım: %lld bayt\n", static_cast<long long>(bytes.size()));
            ++faults;
        }
    }
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0)
        return hold(QFile::decodeName(argv[2]));
    if (argc == 5 && std::strcmp(argv[1], "write") == 0 && std::strlen(argv[3]) == 1)
        return write(QFile::decodeName(argv[2]), argv[3][0], std::atoi(argv[4]));
    std::fprintf(stderr, "kullanım: hold <dosya> | write <dosya> <harf> <sayı>\n");
    return 2;
}
