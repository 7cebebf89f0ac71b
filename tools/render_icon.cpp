// Build tool: renders the SVG icon to a bitmap of the given size, so that the
// program takes its icon at start-up without loading an image decoder.
// Output: width and height as 32-bit little-endian numbers, then the rows of
// premultiplied ARGB32 pixels. Usage: render_icon <input.svg> <size> <output>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <input.svg> <size> <output>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int size = std::atoi(argv[2]);
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "svg");
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot render %s: %s\n", argv[0], argv[1],
                     qPrintable(reader.errorString()));
        return 1;
    }
    QFile output(QString::fromLocal8Bit(argv[3]));
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    const quint32 header[] = {qToLittleEndian<quint32>(image.width()),
                              qToLittleEndian<quint32>(image.height())};
    output.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 pixel = qToLittleEndian(row[x]);
            output.write(reinterpret_cast<const char*>(&pixel), sizeof pixel);
        }
    }
    return output.error() == QFile::NoError ? 0 : 1;
}
