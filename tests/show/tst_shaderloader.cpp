/*
 * Checks shl::load_text. The tests expect it to return a file's whitespace-separated words, each
 * followed by one space, plus one more space when the last read attempt fails on trailing
 * whitespace or an empty file. For paths it refuses, they expect an empty string. Files are
 * written into the temporary directory owned by the test object; large inputs are made sparse with
 * truncate so no real data is written. The refused cases cover inputs that could block, never end
 * or exceed shl::largestText, and the tests keep them apart from an empty file, which yields a
 * single space.
 */
#include "gl/shaderloader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class ShaderLoaderTest : public QObject
{
    Q_OBJECT
private slots:
    void wordsAndSpaces_data();
    void wordsAndSpaces();
    void refusedLikeAMissingFile_data();
    void refusedLikeAMissingFile();
    void directoryReadsAsOneFailedWord();
    void pathIsUsedUpToItsFirstNul();
    void largeFileIsReadWhole();
    void fileOfTheLargestSizeIsReadWhole();

private:
    std::string WriteFile(const char* name, const std::string& content);
    std::string SparseFile(const char* name, std::size_t size);
    QTemporaryDir dir;
};

// Writes in binary mode so line endings such as \r\n reach the loader unchanged, and returns the
// new file's path inside the temporary directory.
std::string ShaderLoaderTest::WriteFile(const char* name, const std::string& content)
{
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream(path, std::ios_base::binary) << content;
    return path;
}

// NUL bytes, read back as one word: they are not whitespace.
std::string ShaderLoaderTest::SparseFile(const char* name, std::size_t size)
{
    const std::string path = WriteFile(name, std::string());
    // Growing an empty file with truncate makes it read back as zeros without writing them, so
    // even largestText bytes cost no real disk space; failure aborts the whole run.
    if (truncate(path.c_str(), off_t(size)) != 0)
        qFatal("cannot size %s", path.c_str());
    return path;
}

void ShaderLoaderTest::wordsAndSpaces_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("text");
    // Worked example: a and b each append a word and a space, then the read after the final line
    // break fails and adds one more, giving a b with two trailing spaces.
    QTest::newRow("two words, then a line break") << QByteArray("a b\n") << QByteArray("a b  ");
    QTest::newRow("one word, no line break") << QByteArray("a") << QByteArray("a ");
    QTest::newRow("tabs and blank lines between words")
        << QByteArray("void\t\tmain(void)\n\n\n{\n\tgl_Position = p;\r\n}")
        << QByteArray("void main(void) { gl_Position = p; } ");
    QTest::newRow("leading whitespace") << QByteArray("\n\t x y") << QByteArray("x y ");
    // Empty and whitespace-only files both give one space, from the single failed read.
    QTest::newRow("empty file") << QByteArray() << QByteArray(" ");
    QTest::newRow("whitespace only") << QByteArray(" \t\n\n ") << QByteArray(" ");
}

void ShaderLoaderTest::wordsAndSpaces()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, text);
    // The data tag names the file, so each row gets its own.
    const std::string path = WriteFile(QTest::currentDataTag(), content.toStdString());
    QCOMPARE(QByteArray::fromStdString(shl::load_text(path)), text);
}

// Nothing that could block, never end or fill the memory is read: such a
// path gives what a missing file gives.
void ShaderLoaderTest::refusedLikeAMissingFile_data()
{
    QTest::addColumn<QByteArray>("path");
    const std::string fifo = dir.filePath("fifo.vs").toStdString();
    // The FIFO never gets a writer, so opening it for reading would block.
    QVERIFY(mkfifo(fifo.c_str(), 0600) == 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = dir.filePath("socket.vs").toLocal8Bit();
    // qstrncpy truncates to the size of sun_path and always ends the copy with a NUL.
    qstrncpy(address.sun_path, socketPath.constData(), sizeof(address.sun_path));
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
    // Closing the socket leaves its file on disk, and that file is the path under test.
    close(listening);

    QTest::newRow("missing") << QByteArray::fromStdString(dir.filePath("absent.vs").toStdString());
    QTest::newRow("empty path") << QByteArray();
    QTest::newRow("FIFO with no writer") << QByteArray::fromStdString(fifo);
    QTest::newRow("socket") << socketPath;
    QTest::newRow("endless character device") << QByteArray("/dev/zero");
    // One byte over shl::largestText, made sparse so producing it costs neither memory nor disk.
    QTest::newRow("one byte over the largest text")
        << QByteArray::fromStdString(SparseFile("huge.vs", shl::largestText + 1));
}

void ShaderLoaderTest::refusedLikeAMissingFile()
{
    QFETCH(QByteArray, path);
    // Refused paths must give an empty string, unlike an empty file's single space.
    QCOMPARE(QByteArray::fromStdString(shl::load_text(path.toStdString())), QByteArray());
}

// A directory opens for reading on Linux, and its first read fails: that
// failed read contributes its single space, as for an empty file.
void ShaderLoaderTest::directoryReadsAsOneFailedWord()
{
    QCOMPARE(QByteArray::fromStdString(shl::load_text(dir.path().toStdString())), QByteArray(" "));
}

void ShaderLoaderTest::pathIsUsedUpToItsFirstNul()
{
    const std::string path = WriteFile("shader.vs", "x\n");
    std::string withNul = path;
    withNul += '\0';
    withNul += "ignored";
    // Only shader.vs is read: x, its space, then the failed read's space.
    QCOMPARE(QByteArray::fromStdString(shl::load_text(withNul)), QByteArray("x  "));
}

void ShaderLoaderTest::largeFileIsReadWhole()
{
    const int words = 200000;
    std::string content;
    for (int i = 0; i < words; ++i)
        content += "w\n";
    const std::string text = shl::load_text(WriteFile("large.vs", content));
    // Each w and its space give 400000 characters, plus one for the failed read after the last
    // line break: 400001.
    QCOMPARE(text.size(), size_t(2 * words + 1));
    QCOMPARE(text.substr(text.size() - 5), std::string("w w  "));
}

void ShaderLoaderTest::fileOfTheLargestSizeIsReadWhole()
{
    const std::string text = shl::load_text(SparseFile("largest.vs", shl::largestText));
    // The zero bytes form one word, since NUL is not whitespace, followed by its space; with no
    // trailing whitespace no failed read adds another.
    QCOMPARE(text.size(), shl::largestText + 1);
    QCOMPARE(text.back(), ' ');
}

QTEST_APPLESS_MAIN(ShaderLoaderTest)
#include "tst_shaderloader.moc"
