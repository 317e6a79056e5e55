// Writes every "*.hex" telegram below a folder as two binary fuzz seeds: the datagram as it
// stands (first byte 0) and the inside of the frame for wrapping (first byte 1).

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cctype>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TELEGRAM_FOLDER SEED_FOLDER\n", argv[0]);
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(target);
    int written = 0;
    QDirIterator it(QString::fromLocal8Bit(argv[1]), {QStringLiteral("*.hex")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        QByteArray text = in.readAll();
        text.removeIf([](char c) { return !std::isxdigit(static_cast<unsigned char>(c)); });
        const QByteArray frame = QByteArray::fromHex(text);
        const QString name = QFileInfo(path).completeBaseName();
        QFile raw(target + QStringLiteral("/raw-") + name);
        if (raw.open(QIODevice::WriteOnly))
            raw.write(QByteArray(1, char(0)) + frame);
        if (frame.size() >= 6) {
            QFile inside(target + QStringLiteral("/inside-") + name);
            if (inside.open(QIODevice::WriteOnly))
                inside.write(QByteArray(1, char(1)) + frame.mid(4, frame.size() - 6));
        }
        ++written;
    }
    std::printf("%d telegrams\n", written);
    return written > 0 ? 0 : 1;
}
