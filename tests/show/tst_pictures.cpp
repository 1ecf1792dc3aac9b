// The seven background pictures of the `texture` bundle: their sizes and PNG format,
// and that the generator in tools/ still draws exactly the committed files.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// rcc generates this initializer for the texture resource; calling it registers the bundle so its
// files resolve under :/.
int qInitResources_texture();

namespace {

// One bundled picture: its file name and the width and height of the square image.
struct BundlePicture
{
    const char* name;
    int side;
};

const BundlePicture bundlePictures[] = {
    {"bkg1a.png", 128}, {"bkg2a.png", 512},      {"bkg3a.png", 256},    {"bkg4a.png", 128},
    {"bkg5a.png", 256}, {"bkg_spiral.png", 512}, {"bkg_dude.png", 512},
};

// Returns an empty array when the file cannot be opened, which callers treat as missing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Reads four bytes from offset as a big-endian unsigned number, so 00 00 02 00 gives 512; the
// caller must make sure offset + 4 bytes exist.
quint32 bigEndian32(const QByteArray& bytes, int offset)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// MAKEPICTURES is a string macro supplied by the build with the generator's location.
QString generatorPath()
{
    return QStringLiteral(MAKEPICTURES);
}

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void bundlePicture_data();
    void bundlePicture();
    void generatorRedrawsTheBundle();
    void generatorRejectsBadArguments_data();
    void generatorRejectsBadArguments();
};

void PicturesTest::initTestCase()
{
    // The initializer returns 1 once the bundle is registered; without it the :/ paths below would
    // not resolve.
    QCOMPARE(qInitResources_texture(), 1);
}

void PicturesTest::bundlePicture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("side");
    // Each row is tagged with the file name and reads that file from the resource root.
    for (const BundlePicture& picture : bundlePictures)
        QTest::newRow(picture.name) << QStringLiteral(":/") + QLatin1String(picture.name) << picture.side;
}

void PicturesTest::bundlePicture()
{
    QFETCH(QString, path);
    QFETCH(int, side);

    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(" does not decode")));
    QCOMPARE(image.size(), QSize(side, side));
    QVERIFY(!image.hasAlphaChannel());

    // PNG signature, then the IHDR chunk: length 13, type, width, height,
    // bit depth, colour type, compression, filter, interlace.
    const QByteArray bytes = readAll(path);
    // The checks read up to byte 28; more than 33 bytes means the 8-byte signature and a complete
    // IHDR chunk (4 length, 4 type, 13 data, 4 CRC) are present.
    QVERIFY(bytes.size() > 33);
    QCOMPARE(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QCOMPARE(bigEndian32(bytes, 8), quint32(13));
    QCOMPARE(bytes.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(bigEndian32(bytes, 16), quint32(side));
    QCOMPARE(bigEndian32(bytes, 20), quint32(side));
    QCOMPARE(int(quint8(bytes.at(24))), 8); // bit depth
    QCOMPARE(int(quint8(bytes.at(25))), 2); // colour type: RGB, no alpha, no palette
    QCOMPARE(int(quint8(bytes.at(28))), 0); // no interlace
}

// The bundle stores the pictures uncompressed, so its bytes are those of the
// committed files in app/pictures: the generator must reproduce them exactly.
void PicturesTest::generatorRedrawsTheBundle()
{
    const QString generator = generatorPath();
    // Names the expected location when the build produced no generator, instead of failing later
    // on a process start error.
    QVERIFY2(QFileInfo(generator).isExecutable(), qPrintable(QStringLiteral("no generator at ") + generator));

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A subfolder that does not exist yet, handed to the generator as its only argument.
    const QString output = folder.filePath(QStringLiteral("pictures"));

    QProcess process;
    process.start(generator, {output});
    // Allows four minutes to draw all seven pictures; on timeout the process error string becomes
    // the message.
    QVERIFY2(process.waitForFinished(240000), qPrintable(process.errorString()));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // On a non-zero exit the generator's stderr becomes the failure message.
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

    for (const BundlePicture& picture : bundlePictures) {
        const QString name = QLatin1String(picture.name);
        const QByteArray drawn = readAll(output + QLatin1Char('/') + name);
        const QByteArray committed = readAll(QStringLiteral(":/") + name);
        // An empty read means the file was not produced or could not be opened, reported apart
        // from a content mismatch.
        QVERIFY2(!drawn.isEmpty(), qPrintable(name + QStringLiteral(" was not written")));
        QVERIFY2(drawn == committed,
                 qPrintable(name
                            + QStringLiteral(" differs from the committed picture: regenerate them "
                                             "with build/tools/makepictures app/pictures")));
    }
}

void PicturesTest::generatorRejectsBadArguments_data()
{
    // Each row is an argument list the generator must refuse: none, a help request, or more than
    // one folder.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList();
    QTest::newRow("help") << QStringList {QStringLiteral("--help")};
    QTest::newRow("two folders") << QStringList {QStringLiteral("a"), QStringLiteral("b")};
}

void PicturesTest::generatorRejectsBadArguments()
{
    QFETCH(QStringList, arguments);
    const QString generator = generatorPath();
    QVERIFY2(QFileInfo(generator).isExecutable(), qPrintable(QStringLiteral("no generator at ") + generator));

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess process;
    // Running inside an empty temporary folder shows whether relative arguments such as a and b
    // caused anything to be written.
    process.setWorkingDirectory(folder.path());
    process.start(generator, arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // A refusal must be a normal exit with a non-zero code.
    QVERIFY(process.exitCode() != 0);
    const QByteArray message = process.readAllStandardError();
    QVERIFY2(message.startsWith("usage: makepictures <folder>"), message.constData());
    // The usage text must be exactly one line.
    QCOMPARE(message.count('\n'), 1);
    // Nothing was written.
    QVERIFY(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

QTEST_GUILESS_MAIN(PicturesTest)
#include "tst_pictures.moc"
