/*
 * Tests WaveScene on a real GL surface, covering both shader loading from files and what the
 * loaded scene draws. Shader failure is checked through HeavyLoad's return value, the text it
 * prints to std::cout and the state of its program, which must then draw nothing. With the shipped
 * shaders, the scene is drawn from straight above through Draw, and the grid's coverage and
 * shading are checked. initTestCase must run first: it creates the surface, checks the shipped
 * shader paths and writes the broken shader files that the data rows name.
 */
#include "scenes/wavescene.h"
#include "sensing/sensorarray.h"
#include "support/glsurface.h"

#include <QGLShader>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

// The frame buffer shows x from -17.5 to 17.5 and z from -7 to 7, looking
// straight down the y axis, at 20 pixels per unit.
const int pixelsPerUnit = 20;
// The surface is 2 * 17.5 * 20 = 700 pixels wide and 2 * 7 * 20 = 280 pixels high.
const float viewHalfWidth = 17.5f;
const float viewHalfDepth = 7.0f;
// The grid the tests expect: 67 rows along x start at -17, and 25 cells along z start at -6.2,
// each step apart. The last row starts at -17 + 66 * 0.512 = 16.792, and the last cell starts at
// -6.2 + 24 * 0.512 = 6.088.
const float step = 0.512f;
const int rows = 67;
const int cellsPerRow = 25;
// Colour channels of pixels well inside a triangle, against the lighting formula.
const int colourTolerance = 3;

// The eye sits at y = 50 looking down, with -z as screen up, so world z grows down the image just
// as image rows do. Near 1 and far 100 keep world y from 49 to -50 in view.
QMatrix4x4 TopDownView()
{
    QMatrix4x4 matrix;
    matrix.ortho(-viewHalfWidth, viewHalfWidth, -viewHalfDepth, viewHalfDepth, 1.0f, 100.0f);
    matrix.lookAt(QVector3D(0.0f, 50.0f, 0.0f), QVector3D(0.0f, 0.0f, 0.0f), QVector3D(0.0f, 0.0f, -1.0f));
    return matrix;
}

// Maps world (x, z) to the image pixel beneath it. For example, (0, 0) gives (350, 140), and
// (-16.829, -6.029) gives (0.671 * 20, 0.971 * 20), floored to (13, 19).
QPoint PixelAbove(float x, float z)
{
    return QPoint(int(std::floor((x + viewHalfWidth) * pixelsPerUnit)),
                  int(std::floor((z + viewHalfDepth) * pixelsPerUnit)));
}

// The shipped shaders' colour for a flat grid: a base blue plus a diffuse
// term from the normalised normal (0.2, 0.8, 0.1) and the light (0.3, 1, 0.5).
QRgb FlatGridColour()
{
    const float light = QVector3D::dotProduct(QVector3D(0.2f, 0.8f, 0.1f).normalized(),
                                              QVector3D(0.3f, 1.0f, 0.5f).normalized());
    const QVector3D colour = QVector3D(0.05f, 0.2f, 0.45f) + light * QVector3D(0.2f, 0.5f, 0.5f);
    return qRgb(qRound(colour.x() * 255), qRound(colour.y() * 255), qRound(colour.z() * 255));
}

// Counts pixels whose RGB is not black; alpha is ignored.
int LitPixels(const QImage& image)
{
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0)
                ++lit;
    return lit;
}

// Redirects std::cout into a string for its lifetime. captured is declared before previous, so it
// is built before its buffer is handed to std::cout.
class CoutCapture
{
public:
    CoutCapture()
        : previous(std::cout.rdbuf(captured.rdbuf()))
    {
    }
    // The destructor body runs before captured is destroyed, so std::cout never points at a dead
    // buffer.
    ~CoutCapture() { std::cout.rdbuf(previous); }
    std::string Text() const { return captured.str(); }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

}

class GlWaveSceneTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void failedShaderStopsLoading_data();
    void failedShaderStopsLoading();
    void unlinkedProgramIsNotDrawn();
    void shippedShadersLoad();
    void flatGridCoversHalfOfEveryCell();
    void levelAndPhaseShapeTheWave();

private:
    QString WriteFile(const char* name, const char* content);
    QImage Draw(const WaveScene& scene, float dataX);

    std::unique_ptr<GlSurface> surface;
    QTemporaryDir dir;
    QString shippedVertex;
    QString shippedFragment;
};

QString GlWaveSceneTest::WriteFile(const char* name, const char* content)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    // Binary mode writes the content byte for byte, with no newline translation.
    std::ofstream(path.toStdString(), std::ios_base::binary) << content;
    return path;
}

QImage GlWaveSceneTest::Draw(const WaveScene& scene, float dataX)
{
    return surface->Render([&] { scene.Paint(TopDownView(), dataX); });
}

void GlWaveSceneTest::initTestCase()
{
    surface = std::make_unique<GlSurface>(int(2 * viewHalfWidth * pixelsPerUnit),
                                          int(2 * viewHalfDepth * pixelsPerUnit));
    shippedVertex = QStringLiteral(SHADER_DIR "/wave_shader.vs");
    shippedFragment = QStringLiteral(SHADER_DIR "/wave_shader.fs");
    QVERIFY(QFile::exists(shippedVertex) && QFile::exists(shippedFragment));
    // The data rows find these files as dir.filePath("broken") plus ".vs" or ".fs".
    WriteFile("broken.vs", "void main(void) { gl_Position = undefinedName; }\n");
    WriteFile("broken.fs",
              "precision mediump float; void main(void)\n{\n\tgl_FragColor = undefinedName;\n}\n");
}

void GlWaveSceneTest::cleanupTestCase()
{
    surface.reset();
}

void GlWaveSceneTest::failedShaderStopsLoading_data()
{
    QTest::addColumn<QString>("vertexPath");
    QTest::addColumn<QString>("fragmentPath");
    // output is the exact text HeavyLoad prints. shadersCreated is how many QGLShader children it
    // leaves: 1 when the vertex shader fails and 2 when the fragment shader fails, so loading
    // stops at the first shader that fails.
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("shadersCreated");
    const QString broken = dir.filePath("broken");
    const QString missing = dir.filePath("missing");
    QTest::newRow("vertex shader does not compile")
        << broken + ".vs" << shippedFragment
        << QByteArray("vs: void main(void) { gl_Position = undefinedName; }  \n") << 1;
    QTest::newRow("vertex shader file missing")
        << missing + ".vs" << shippedFragment << QByteArray("vs: \n") << 1;
    QTest::newRow("vertex shader path is a directory")
        << dir.path() << shippedFragment << QByteArray("vs:  \n") << 1;
    QTest::newRow("fragment shader does not compile")
        << shippedVertex << broken + ".fs"
        << QByteArray("fs: precision mediump float; void main(void) { gl_FragColor = undefinedName; }  \n")
        << 2;
    QTest::newRow("fragment shader file missing")
        << shippedVertex << missing + ".fs" << QByteArray("fs: \n") << 2;
}

void GlWaveSceneTest::failedShaderStopsLoading()
{
    QFETCH(QString, vertexPath);
    QFETCH(QString, fragmentPath);
    QFETCH(QByteArray, output);
    QFETCH(int, shadersCreated);

    // HeavyLoad builds GL shaders, so the surface's context must be current before the scene
    // loads.
    surface->Widget().makeCurrent();
    WaveScene scene;
    bool loaded = true;
    std::string printed;
    {
        CoutCapture capture;
        loaded = scene.HeavyLoad(vertexPath.toStdString(), fragmentPath.toStdString());
        printed = capture.Text();
    }
    QVERIFY(!loaded);
    QCOMPARE(QByteArray::fromStdString(printed), output);
    QCOMPARE(scene.findChildren<QGLShader*>().size(), shadersCreated);
    QVERIFY(scene.Program().shaders().isEmpty());
    QVERIFY(!scene.Program().isLinked());
    QCOMPARE(LitPixels(Draw(scene, 0.0f)), 0);
}

void GlWaveSceneTest::unlinkedProgramIsNotDrawn()
{
    surface->Widget().makeCurrent();
    // An attribute with no main leaves the program unlinked with both shaders attached, and
    // HeavyLoad prints nothing, unlike the compile failures.
    const QString withoutMain = WriteFile("nomain.vs", "attribute highp vec3 vertex;\n");
    WaveScene scene;
    bool loaded = true;
    std::string printed;
    {
        CoutCapture capture;
        loaded = scene.HeavyLoad(withoutMain.toStdString(), shippedFragment.toStdString());
        printed = capture.Text();
    }
    QVERIFY(!loaded);
    QCOMPARE(QByteArray::fromStdString(printed), QByteArray());
    QCOMPARE(scene.Program().shaders().size(), 2);
    QVERIFY(!scene.Program().isLinked());
    QCOMPARE(LitPixels(Draw(scene, 0.0f)), 0);
}

void GlWaveSceneTest::shippedShadersLoad()
{
    surface->Widget().makeCurrent();
    WaveScene scene;
    std::string printed;
    bool loaded = false;
    {
        CoutCapture capture;
        loaded = scene.HeavyLoad(shippedVertex.toStdString(), shippedFragment.toStdString());
        printed = capture.Text();
    }
    QVERIFY(loaded);
    QCOMPARE(QByteArray::fromStdString(printed), QByteArray());
    QCOMPARE(scene.findChildren<QGLShader*>().size(), 2);
    QCOMPARE(scene.Program().shaders().size(), 2);
    QVERIFY(scene.Program().isLinked());
    // 67 rows * 25 cells * 3 vertices = 5025: one triangle per cell.
    QCOMPARE(scene.Vertices().size(), 5025);
}

// Each cell holds only the triangle at its (x, z) corner: the middle of that
// half is lit, the middle of the other half and everything beyond the grid stay black.
void GlWaveSceneTest::flatGridCoversHalfOfEveryCell()
{
    surface->Widget().makeCurrent();
    WaveScene scene;
    QVERIFY(scene.HeavyLoad(shippedVertex.toStdString(), shippedFragment.toStdString()));
    // No readings have been given, so the grid is flat and every lit pixel should take
    // FlatGridColour.
    const QImage image = Draw(scene, 1.3f);
    const QRgb expected = FlatGridColour();

    for (int row = 0; row < rows; ++row) {
        for (int cell = 0; cell < cellsPerRow; ++cell) {
            // Rows advance along x and cells advance along z.
            const float x = -17.0f + row * step;
            const float z = -6.2f + cell * step;
            // A third of a step from the (x, z) corner lies inside that corner's triangle, since
            // 1/3 + 1/3 < 1. Three quarters of a step lies past the diagonal, since 0.75 + 0.75 >
            // 1. For row 0, cell 0, these points fall on pixels (13, 19) and (17, 23).
            const QRgb inside = image.pixel(PixelAbove(x + step / 3, z + step / 3));
            const QRgb opposite = image.pixel(PixelAbove(x + 0.75f * step, z + 0.75f * step));
            QVERIFY2(ColourDistance(inside, expected) <= colourTolerance,
                     qPrintable(QString("row %1 cell %2: %3 against %4")
                                    .arg(row)
                                    .arg(cell)
                                    .arg(inside, 6, 16)
                                    .arg(expected, 6, 16)));
            QVERIFY2((opposite & 0xffffff) == 0, qPrintable(QString("row %1 cell %2").arg(row).arg(cell)));
        }
    }
    // Each point lies just past the grid. The left edge of the grid is -17, and the right edge is
    // 16.792 + 0.512 = 17.304. The near edge is -6.2, and the far edge is 6.088 + 0.512 = 6.6.
    const float margins[][2] = {{-17.3f, 0.0f}, {17.4f, 0.0f}, {0.0f, -6.6f}, {0.0f, 6.9f}};
    for (const auto& point : margins)
        QCOMPARE(image.pixel(PixelAbove(point[0], point[1])) & 0xffffff, 0u);
}

void GlWaveSceneTest::levelAndPhaseShapeTheWave()
{
    surface->Widget().makeCurrent();
    WaveScene scene;
    QVERIFY(scene.HeavyLoad(shippedVertex.toStdString(), shippedFragment.toStdString()));
    const QImage flat = Draw(scene, 0.0f);

    SensorArray sensors;
    // Five updates of 0.02 with 9.8 along y must push Level beyond 0.5 in size, which the next
    // check requires before the drawn images are compared.
    sensors.acceleration = QVector3D(0.0f, 9.8f, 0.0f);
    for (int i = 0; i < 5; ++i)
        scene.UpdateFromReadings(sensors, 0.02f);
    QVERIFY(std::fabs(scene.Level()) > 0.5f);
    const QImage swinging = Draw(scene, 0.0f);
    const QImage shifted = Draw(scene, 1.5f);

    // Seen from above the displacement keeps the footprint; the slope of the
    // wave shows in the shading instead.
    QCOMPARE(LitPixels(swinging), LitPixels(flat));
    // Changing the level and changing dataX must each change the image, through the shading alone.
    QVERIFY(swinging != flat);
    QVERIFY(shifted != swinging);
}

QTEST_MAIN(GlWaveSceneTest)
#include "tst_gl_wavescene.moc"
