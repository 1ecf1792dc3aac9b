/*
 * Feeds the show input it has to survive: sensor readings that are not numbers or far out of
 * range, tuner strength reports past both ends of int and in floods, picture files that are
 * missing, empty, huge or cut short, and shader files that cannot load. Most tests build a
 * ShowUnderTest, push the bad input through it, and check that frames are still drawn and counted.
 * Where the picture must not change, it is compared with a run on good input. The scene-one tests
 * share the class's RecordingTuners, which GoToSceneOne clears before it starts the show. The
 * temporary folder holds the broken files that the data functions write.
 */
#include "audio/radio.h"
#include "platform/sensors/scripted/scriptedattitude.h"
#include "platform/standins.h"
#include "platform/tuner/sdr/sdrchoice.h"
#include "scenes/wavescene.h"
#include "sensing/camera.h"
#include "show/demowidget.h"
#include "support/coutcapture.h"
#include "support/glsurface.h"
#include "support/recordingtuners.h"
#include "support/showundertest.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

int qInitResources_texture();

namespace {

const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();

// Counts unique pixel values by visiting every pixel. A count above 100 is how these tests tell a
// real picture from a blank frame, and a count of 1 means one solid colour.
int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// True only when the file opened for writing and every byte was written, so a data function's
// QVERIFY fails instead of leaving a short file behind.
bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}

class GlHostileTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void wildRotationKeepsTheCameraInItsLimits_data();
    void wildRotationKeepsTheCameraInItsLimits();

    void tunerReportsReachTheFrame_data();
    void tunerReportsReachTheFrame();
    void aFloodOfReportsBetweenTwoFramesChangesNothingDrawn();

    void picturesThatAreNoPictures_data();
    void picturesThatAreNoPictures();

    void shaderFilesThatAreNoShaders_data();
    void shaderFilesThatAreNoShaders();

private:
    // Starts the show with the radio on and serves it to its first shuffle:
    // scene 1, on the show's one tuner.
    void GoToSceneOne(ShowUnderTest& show);

    // Records every tuner control the show creates. It is shared by all tests, so GoToSceneOne
    // clears it before counting.
    RecordingTuners tuners;
    // Lives as long as the test object, so the paths written in the data functions still exist
    // when the test functions run.
    QTemporaryDir folder;
};

void GlHostileTest::initTestCase()
{
    qInitResources_texture();
    // Static, so the choice lives for the whole run.
    static SdrChoice sdr;
    InstallStandIns(sdr);
    // Puts the scripted sensors in place, so each test sets the readings the show sees.
    ScriptedAttitude::Install();
}

void GlHostileTest::GoToSceneOne(ShowUnderTest& show)
{
    tuners.controls.clear();
    show.widget->SetReady(1, true);
    // Ticks 0 to 60 take 61 calls. The last is tick 60, the first shuffle, which moves the show
    // from scene 0 to scene 1.
    for (int tick = 0; tick <= 60; ++tick)
        show.widget->Service();
    QCOMPARE(show.widget->SceneIndex(), 1);
    QCOMPARE(tuners.controls.size(), 1);
}

void GlHostileTest::wildRotationKeepsTheCameraInItsLimits_data()
{
    QTest::addColumn<QVector3D>("rotation");
    QTest::addColumn<bool>("running");
    // Not-a-number, infinities, 1e30 and angles far past a full turn, each run both waiting and
    // after a start in mode 1: 14 rows.
    const QVector3D readings[] = {
        QVector3D(notANumber, notANumber, notANumber),
        QVector3D(infinity, -infinity, 0.0f),
        QVector3D(-infinity, infinity, notANumber),
        QVector3D(1e30f, -1e30f, 1e30f),
        QVector3D(-1e30f, 1e30f, 0.0f),
        QVector3D(725.0f, -900.0f, 3600.0f),
        QVector3D(-1000.0f, 181.0f, -540.0f),
    };
    const char* const names[]
        = {"NaN", "+inf/-inf", "-inf/+inf", "1e30/-1e30", "-1e30/1e30", "725/-900", "-1000/181"};
    for (int reading = 0; reading < 7; ++reading) {
        QTest::newRow(qPrintable(QString("%1, waiting").arg(names[reading]))) << readings[reading] << false;
        QTest::newRow(qPrintable(QString("%1, running").arg(names[reading]))) << readings[reading] << true;
    }
}

// Whatever the rotation sensor reports, every frame is drawn, the camera stays
// finite inside the show's limits, and the picture is the one a level device
// gets: the flap does not follow the camera.
void GlHostileTest::wildRotationKeepsTheCameraInItsLimits()
{
    QFETCH(QVector3D, rotation);
    QFETCH(bool, running);

    CoutCapture output;
    // Gravity along y and no rotation is the reading of a device held level, which gives the
    // reference picture.
    ScriptedAttitude::SetAcceleration(QVector3D(0.0f, 9.8f, 0.0f));
    ScriptedAttitude::SetRotation(QVector3D(0.0f, 0.0f, 0.0f));
    QImage level;
    {
        // Scoped, so the reference show is gone before the show under test starts.
        ShowUnderTest twin;
        if (running)
            twin.widget->SetReady(1, false);
        twin.Frames(40, 20);
        level = twin.Picture();
    }
    // Without this check, two blank frames would compare equal and the final comparison would
    // prove nothing.
    QVERIFY2(DistinctColours(level) > 100, "the level device's frame shows no picture");

    ScriptedAttitude::SetRotation(rotation);
    ShowUnderTest show;
    if (running)
        show.widget->SetReady(1, false);
    const Camera& camera = *show.widget->ViewCamera();
    const int framesBefore = show.widget->FrameCount();
    // Every frame is checked as it is drawn, so a camera that goes non-finite or leaves its limits
    // is caught on that frame, not only at the end.
    for (int frame = 1; frame <= 40; ++frame) {
        show.Frames(1, 20);
        QCOMPARE(show.widget->FrameCount(), framesBefore + frame);
        QVERIFY2(std::isfinite(camera.Pitch()) && std::isfinite(camera.Roll())
                     && std::isfinite(camera.PitchSpeed()) && std::isfinite(camera.RollSpeed()),
                 qPrintable(QString("frame %1").arg(frame)));
        QVERIFY2(camera.Pitch() >= -60.0f && camera.Pitch() <= 8.0f,
                 qPrintable(QString::number(camera.Pitch())));
        QVERIFY2(camera.Roll() >= -22.0f && camera.Roll() <= 22.0f,
                 qPrintable(QString::number(camera.Roll())));
    }
    // Both shows drew 40 frames 20 ms apart in the same mode, so any difference comes from the
    // rotation alone.
    QCOMPARE(show.Picture(), level);
}

void GlHostileTest::tunerReportsReachTheFrame_data()
{
    QTest::addColumn<int>("strength");
    QTest::addColumn<int>("noise");
    // Scene 1 plays channel 2, which adds nothing before halving.
    QTest::newRow("-1") << -1 << 0;
    // Noise is strength halved with integer division, which truncates toward zero: -1 gives 0, 101
    // gives 50, INT_MIN gives -1073741824 and INT_MAX gives 1073741823.
    QTest::newRow("101") << 101 << 50;
    QTest::newRow("INT_MIN") << INT_MIN << -1073741824;
    QTest::newRow("INT_MAX") << INT_MAX << 1073741823;
}

// Out-of-range reports are used as they come, unclamped, and the frames that
// use them are drawn.
void GlHostileTest::tunerReportsReachTheFrame()
{
    QFETCH(int, strength);
    QFETCH(int, noise);
    CoutCapture output;
    ShowUnderTest show;
    GoToSceneOne(show);
    // A failed QCOMPARE inside GoToSceneOne returns only from that method. This check stops the
    // test before first() is called on an empty list.
    if (QTest::currentTestFailed())
        return;

    tuners.controls.first()->ReportStrength(strength);
    // Checked before any frame is drawn, so the report alone sets the radio's noise.
    QCOMPARE(show.widget->RadioDevice()->GetNoise(), noise);
    const int framesBefore = show.widget->FrameCount();
    show.Frames(4, 10);
    QCOMPARE(show.widget->FrameCount(), framesBefore + 4);
}

// Ten thousand reports between two frames on a stopped clock: the next frame
// is the very frame the last report alone gives.
void GlHostileTest::aFloodOfReportsBetweenTwoFramesChangesNothingDrawn()
{
    CoutCapture output;
    ShowUnderTest show;
    GoToSceneOne(show);
    if (QTest::currentTestFailed())
        return;
    RecordingTunerControl& control = *tuners.controls.first();

    // Two frames settle the show. The next frame at 0 ms keeps the clock still, so the reference
    // picture depends only on the report of 64.
    show.Frames(2, 10);
    control.ReportStrength(64);
    show.Frames(1, 0);
    const int framesBefore = show.widget->FrameCount();
    const QImage single = show.Picture();
    QVERIFY(DistinctColours(single) > 100);

    // The loop cycles through these five, 2000 times each, and ends on 0. The final 64 then
    // restores the reference report.
    const int extremes[] = {INT_MIN, -1, 101, INT_MAX, 0};
    for (int report = 0; report < 10000; ++report)
        control.ReportStrength(extremes[report % 5]);
    control.ReportStrength(64);
    // 64 halved is 32: only the last report counts.
    QCOMPARE(show.widget->RadioDevice()->GetNoise(), 32);
    show.Frames(2, 0);
    QCOMPARE(show.widget->FrameCount(), framesBefore + 2);
    QCOMPARE(show.Picture(), single);
}

void GlHostileTest::picturesThatAreNoPictures_data()
{
    QTest::addColumn<QString>("path");
    // A real picture from the resources supplies the header bytes to reuse.
    QFile real(":/bkg1a.png");
    QVERIFY(real.open(QIODevice::ReadOnly));
    const QByteArray png = real.readAll();

    // A PNG header announcing 60000 x 60000 pixels, and nothing behind it.
    QByteArray giant = png.left(33);
    // The first 33 bytes are the PNG signature and its IHDR chunk. Width sits at offsets 16 to 19
    // and height at 20 to 23, both big-endian, and these writes overwrite both.
    giant[16] = 0;
    giant[17] = 0;
    giant[18] = char(0xea);
    giant[19] = 0x60;
    giant[20] = 0;
    giant[21] = 0;
    giant[22] = char(0xea);
    giant[23] = 0x60;

    const QString truncated = folder.filePath("truncated.png");
    const QString empty = folder.filePath("empty.png");
    const QString noise = folder.filePath("noise.png");
    const QString announcing = folder.filePath("giant.png");
    // The first third keeps a valid header but cuts the pixel data short.
    QVERIFY(WriteFile(truncated, png.left(png.size() / 3)));
    QVERIFY(WriteFile(empty, QByteArray()));
    // 50 MB with no picture signature at all, to check that sheer size does not stall the loader.
    QVERIFY(WriteFile(noise, QByteArray(50 * 1024 * 1024, 'P')));
    QVERIFY(WriteFile(announcing, giant));

    QTest::newRow("missing") << folder.filePath("absent.png");
    QTest::newRow("empty") << empty;
    QTest::newRow("directory") << folder.path();
    QTest::newRow("50 MB of no picture") << noise;
    QTest::newRow("header of a giant, no pixels") << announcing;
    QTest::newRow("first third of a picture") << truncated;
}

// A picture that cannot be had uploads as texture 0, and the show goes on.
void GlHostileTest::picturesThatAreNoPictures()
{
    QFETCH(QString, path);
    CoutCapture output;
    ShowUnderTest show;
    show.widget->makeCurrent();
    const GLuint texture = UploadPicture(*show.widget, path);
    // Only the truncated file may yield a texture, so either 0 or a real texture name is accepted
    // there.
    if (path.endsWith("truncated.png")) {
        // Qt keeps the rows it could decode: a texture of the full size, partly black.
        QVERIFY(texture == 0 || glIsTexture(texture));
    } else {
        QCOMPARE(texture, GLuint(0));
    }
    const int framesBefore = show.widget->FrameCount();
    show.Frames(2, 10);
    QCOMPARE(show.widget->FrameCount(), framesBefore + 2);
}

void GlHostileTest::shaderFilesThatAreNoShaders_data()
{
    QTest::addColumn<QString>("vertexPath");
    QTest::addColumn<QString>("fragmentPath");
    QTest::addColumn<QString>("expectedLine");

    const QString empty = folder.filePath("empty.glsl");
    QVERIFY(WriteFile(empty, QByteArray()));
    // 50 MB of one word per line: far past what the loader reads, so it
    // gives what a missing file gives.
    const QByteArray word = "varying_nonsense_0123456789";
    // Each line is 27 characters plus a newline, so 52428800 / 28 gives 1872457 lines, just under
    // 50 MB.
    const int words = 50 * 1024 * 1024 / (word.size() + 1);
    QByteArray huge;
    huge.reserve(words * (word.size() + 1));
    for (int line = 0; line < words; ++line)
        huge += word + '\n';
    const QString hugePath = folder.filePath("huge.glsl");
    QVERIFY(WriteFile(hugePath, huge));
    // The shipped vertex shader is valid, so the rows that break only the fragment shader fail on
    // it and print an fs line.
    const QString shippedVertexShader = QStringLiteral(SHADER_DIR "/wave_shader.vs");
    QVERIFY(QFile::exists(shippedVertexShader));

    // The expected line is all the loader prints for the failed stage. The empty file and the
    // directory give two spaces, the missing and the huge file one.
    QTest::newRow("empty vertex shader") << empty << empty << QString("vs:  \n");
    QTest::newRow("missing vertex shader") << folder.filePath("absent.vs") << empty << QString("vs: \n");
    // A directory opens, and its first read fails: the space of that read is all.
    QTest::newRow("vertex shader is a directory") << folder.path() << empty << QString("vs:  \n");
    QTest::newRow("huge vertex shader") << hugePath << empty << QString("vs: \n");
    QTest::newRow("fragment shader is a directory")
        << shippedVertexShader << folder.path() << QString("fs:  \n");
    QTest::newRow("huge fragment shader") << shippedVertexShader << hugePath << QString("fs: \n");
}

void GlHostileTest::shaderFilesThatAreNoShaders()
{
    QFETCH(QString, vertexPath);
    QFETCH(QString, fragmentPath);
    QFETCH(QString, expectedLine);
    GlSurface surface(64, 64);
    WaveScene scene;
    CoutCapture output;
    // Loading must fail and print exactly the expected line, nothing more.
    QVERIFY(!scene.HeavyLoad(vertexPath.toStdString(), fragmentPath.toStdString()));
    QVERIFY(output.Text() == expectedLine.toStdString());

    QMatrix4x4 matrix;
    const QImage drawn = surface.Render([&] { scene.Paint(matrix, 0.0f); });
    // A scene whose shaders failed draws nothing: the whole surface is one colour, and with alpha
    // masked off that colour is black.
    QCOMPARE(DistinctColours(drawn), 1);
    QCOMPARE(drawn.pixel(0, 0) & 0xffffff, 0u);
}

QTEST_MAIN(GlHostileTest)
#include "tst_gl_hostile.moc"
