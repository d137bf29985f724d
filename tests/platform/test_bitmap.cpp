// TBitmap: pixels, lines, and 24-bit BMP files written safely.
#include "platform/bitmap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <stdexcept>

namespace {

QByteArray readall(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeall(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

template <typename T>
T field(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

} // namespace

class TestBitmap : public QObject {
    Q_OBJECT

private slots:
    void pixelsroundtrip()
    {
        TBitmap bitmap(4, 3);
        QCOMPARE(bitmap.getpixel(3, 2), 0xFFFFFFu & 0xFFFFFF); // a new bitmap is white
        for (const std::uint32_t colour : {0x000000u, 0x0000FFu, 0x00FF00u, 0xFF0000u, 0x123456u}) {
            bitmap.setpixel(1, 2, colour);
            QCOMPARE(bitmap.getpixel(1, 2), colour);
        }
        bitmap.setpixel(4, 0, 0); // outside: ignored
        bitmap.setpixel(-1, 0, 0);
        QCOMPARE(bitmap.getpixel(3, 0), 0xFFFFFFu);
    }

    void linetoleavesouttheendpoint()
    {
        TBitmap bitmap(10, 10);
        bitmap.setpencolor(0x0000FF);
        bitmap.moveto(1, 1);
        bitmap.lineto(6, 1);
        for (int x = 1; x < 6; ++x)
            QCOMPARE(bitmap.getpixel(x, 1), 0x0000FFu);
        QCOMPARE(bitmap.getpixel(6, 1), 0xFFFFFFu);
        bitmap.lineto(6, 5); // continues from the pen position
        QCOMPARE(bitmap.getpixel(6, 1), 0x0000FFu);
        QCOMPARE(bitmap.getpixel(6, 4), 0x0000FFu);
        QCOMPARE(bitmap.getpixel(6, 5), 0xFFFFFFu);
    }

    void savesa24bitbmp()
    {
        QTemporaryDir folder;
        TBitmap bitmap(3, 2);
        bitmap.setpixel(0, 0, 0x0000FF); // red
        bitmap.setpixel(2, 1, 0x123456);
        const QString name = folder.filePath("picture.bmp");
        bitmap.savetofile(name);

        const QByteArray bytes = readall(name);
        QVERIFY(bytes.startsWith("BM"));
        QCOMPARE(field<quint32>(bytes, 2), quint32(bytes.size()));
        const auto dataoffset = field<quint32>(bytes, 10);
        QCOMPARE(field<qint32>(bytes, 18), 3);                 // width
        QCOMPARE(field<qint32>(bytes, 22), 2);                 // height, bottom-up
        QCOMPARE(field<quint16>(bytes, 28), quint16{24});      // bits per pixel
        QCOMPARE(field<quint32>(bytes, 30), quint32{0});       // BI_RGB
        // Rows of 3 x 3 bytes padded to 12, the bottom row first; bytes blue, green, red.
        const int rowbytes = 12;
        const auto pixel = [&](int x, int y) {
            const int at = static_cast<int>(dataoffset) + (1 - y) * rowbytes + x * 3;
            return bytes.mid(at, 3);
        };
        QCOMPARE(pixel(0, 0), QByteArray("\x00\x00\xFF", 3));
        QCOMPARE(pixel(2, 1), QByteArray("\x12\x34\x56", 3));
        QCOMPARE(pixel(1, 0), QByteArray("\xFF\xFF\xFF", 3));
    }

    void saveoverwritesanexistingfile()
    {
        QTemporaryDir folder;
        const QString name = folder.filePath("picture.bmp");
        writeall(name, "old contents");
        TBitmap(5, 5).savetofile(name);
        QVERIFY(readall(name).startsWith("BM"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"picture.bmp"});
    }

    void failedsavesthrowandkeepexistingfiles()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("sub"));
        const QString existing = folder.filePath("keep.bmp");
        writeall(existing, "keep me");

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TBitmap(2, 2).savetofile(folder.filePath("missing/a.bmp")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TBitmap(2, 2).savetofile(folder.filePath("sub")));
        QVERIFY(QFileInfo(folder.filePath("sub")).isDir());
        // A bitmap without pixels cannot be encoded: the write fails half way.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TBitmap(0, 0).savetofile(existing));
        QCOMPARE(readall(existing), QByteArray("keep me"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"keep.bmp"});
    }

    void negativesizesarerejected()
    {
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, TBitmap(-1, 5));
    }
};

QTEST_GUILESS_MAIN(TestBitmap)
#include "test_bitmap.moc"
