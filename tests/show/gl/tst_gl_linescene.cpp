/*
 * Renders LineScene into a 201 by 201 offscreen GL surface and checks its shaders, its draw call,
 * the colour at one chosen vertex and the GL state it leaves behind. A glDrawArrays defined here
 * logs every call in drawCalls and then forwards it to the GL library. GL query objects count the
 * vertices and primitives the pipeline receives. The colour tests build a view matrix that centres
 * a known model point on the middle pixel, and repeat the scene's turn and scale on the CPU to
 * predict where the lines fall. initTestCase compiles the scene's shaders once, and every test
 * reuses them.
 */
#include "scenes/linescene.h"
#include "support/glsurface.h"

#include <QGLShader>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QtTest>

#include <dlfcn.h>

#include <cmath>
#include <memory>

#ifndef GL_VERTICES_SUBMITTED_ARB
// Fallback values so the query names compile against headers that lack them.
#define GL_VERTICES_SUBMITTED_ARB 0x82EE
#endif
#ifndef GL_PRIMITIVES_GENERATED
#define GL_PRIMITIVES_GENERATED 0x8C87
#endif

namespace {

// Every glDrawArrays the scene issues, as it issued it.
struct DrawCall
{
    GLenum mode;
    GLint first;
    GLsizei count;
};
// A test clears this before rendering; the glDrawArrays below only ever appends to it.
QVector<DrawCall> drawCalls;

// Odd, so that one pixel sits exactly at the centre: middle = 100, and clip 0 lands on (0 + 1) *
// 201 / 2 = 100.5, that pixel's centre.
const int side = 201;
// The centre of the square frame buffer is the centre of its middle pixel.
const int middle = side / 2;
// With zoom 4 one model unit spans 4 clip units. Since 2 clip units cover 201 pixels, that is 402
// pixels.
const float zoom = 4.0f;
// Model-space depth squeezed so that the whole tangle stays between the clip planes.
const float depthSqueeze = 0.05f;
// Differs from black and from every grey, so any pixel not equal to it was drawn.
const QRgb background = qRgb(60, 60, 200);

// The caller's matrix that puts the model point p, turned by the scene's own turn and
// scale, on the middle pixel, magnified.
QMatrix4x4 LookingAt(const QVector3D& point)
{
    QMatrix4x4 matrix;
    matrix.scale(zoom, zoom, depthSqueeze);
    // The translate is applied to points before the scale, so point is moved to the origin first
    // and lands on clip (0, 0, 0), the middle pixel.
    matrix.translate(-point);
    return matrix;
}

// The lit lines' first point (0, 0.12, 1) after Paint scales by 1 + jitter and turns by
// turn x 30 degrees about +Y.
QVector3D TurnedLitStart(float turn, float jitter)
{
    // turn counts steps of 30 degrees: turn 3 is 90 degrees and turn 1.5 is 45.
    const double angle = turn * 30.0 * M_PI / 180.0;
    const double scale = 1.0 + jitter;
    // Turning (0, y, 1) about +Y by the angle gives (sin, y, cos), each multiplied by the scale.
    // At turn 3 with jitter 0 this is (1, 0.12, 0).
    return QVector3D(scale * std::sin(angle), 0.12 * scale, scale * std::cos(angle));
}

// Window position of a model point drawn through matrix x turn x scale.
QPointF WindowPoint(const QMatrix4x4& view, float turn, float jitter, const QVector4D& vertex)
{
    QMatrix4x4 full = view;
    full.rotate(turn * 30.0f, 0, 1, 0);
    full.scale(1.0f + jitter);
    // The vertex's fourth component is dropped because the shader uses it as a colour weight and
    // draws at w = 1. The result is the position GL computes.
    const QVector3D clip = full.map(vertex.toVector3D());
    // Clip -1..1 maps to 0..201 pixels, counted from the bottom as GL counts them.
    return QPointF((clip.x() + 1) * side / 2, (clip.y() + 1) * side / 2);
}

double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    // The projection of p onto ab, clamped to the segment. A segment of zero length falls back to
    // its start point a.
    const double t
        = lengthSquared > 0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / lengthSquared, 1.0) : 0.0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// True when no line but the lit lines leaving the lit start passes within three pixels of
// the middle pixel, so that pixel shows nothing but their colour.
bool LitStartStandsAlone(const QVector<QVector4D>& mesh, const QMatrix4x4& view, float turn, float jitter)
{
    const QPointF centre(middle + 0.5, middle + 0.5);
    const QVector4D litStart(0, 0.12f, 1, 1);
    // The mesh is read in pairs, as GL_LINES draws it. Only pairs whose first vertex is the lit
    // start are exempt; any other pair passing within three pixels of the centre rejects the seed.
    for (int i = 0; i < mesh.size(); i += 2) {
        if (mesh[i] == litStart)
            continue;
        const QPointF a = WindowPoint(view, turn, jitter, mesh[i]);
        const QPointF b = WindowPoint(view, turn, jitter, mesh[i + 1]);
        if (DistanceToSegment(centre, a, b) < 3.0)
            return false;
    }
    return true;
}

QRgb PixelAt(const QImage& image, int x, int yFromBottom)
{
    // QImage counts rows from the top and GL counts them from the bottom. For the middle row 201 -
    // 1 - 100 = 100, so the two agree there.
    return image.pixel(x, image.height() - 1 - yFromBottom);
}

// The GL state a scene must leave as it found it.
QVector<double> StateSnapshot()
{
    // Every value is widened to double, so enable flags, integers, booleans and floats compare in
    // one vector.
    QVector<double> state;
    for (GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST,
                              GL_LINE_SMOOTH, GL_POLYGON_OFFSET_FILL, GL_TEXTURE_2D})
        state << glIsEnabled(capability);
    for (GLenum name : {GL_CURRENT_PROGRAM, GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING,
                        GL_BLEND_SRC, GL_BLEND_DST, GL_DEPTH_FUNC, GL_ACTIVE_TEXTURE, GL_TEXTURE_BINDING_2D,
                        GL_DRAW_FRAMEBUFFER_BINDING, GL_DEPTH_WRITEMASK, GL_CULL_FACE_MODE, GL_FRONT_FACE}) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        state << value;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLboolean colourMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    for (int i = 0; i < 4; ++i)
        state << viewport[i] << colourMask[i] << clearColour[i];
    GLfloat lineWidth = 0;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    state << lineWidth;
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    auto* functions = QOpenGLContext::currentContext()->extraFunctions();
    // Every vertex attribute slot is read, so a scene that leaves an attribute array enabled shows
    // up in the comparison.
    for (int attribute = 0; attribute < attributes; ++attribute) {
        GLint enabled = 0;
        functions->glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        state << enabled;
    }
    return state;
}

} // namespace

// Defining glDrawArrays in the executable puts it ahead of the GL library's definition for calls
// resolved by name, so the scene's draws arrive here.
extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    using DrawArrays = void (*)(GLenum, GLint, GLsizei);
    // Looked up once, on the first call, as the next definition after this one: the GL library's
    // own entry point.
    static const auto forward = reinterpret_cast<DrawArrays>(dlsym(RTLD_NEXT, "glDrawArrays"));
    // Each call is logged with its arguments, then passed on unchanged.
    drawCalls.append({mode, first, count});
    forward(mode, first, count);
}

class GlLineSceneTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void shaderSourcesAreTheScenesOwn();
    void heavyLoadBuildsOneProgram();
    void drawsAllVerticesAsLinesInOneCall_data();
    void drawsAllVerticesAsLinesInOneCall();
    void noPhaseDrawsTheLitLinesBlack();
    void litStartShinesWithFallOffTimesPhase_data();
    void litStartShinesWithFallOffTimesPhase();
    void callersMatrixStaysAsPassed();
    void leavesOtherGlStateAlone();

private:
    // cleanupTestCase resets both explicitly, scene first.
    std::unique_ptr<GlSurface> surface;
    std::unique_ptr<LineScene> scene;
};

void GlLineSceneTest::initTestCase()
{
    // Creating the surface leaves its context current, and the checks that follow read it.
    surface = std::make_unique<GlSurface>(side, side);
    const QSurfaceFormat format = QOpenGLContext::currentContext()->format();
    // GL_PRIMITIVES_GENERATED queries need GL 3.0; GL_VERTICES_SUBMITTED_ARB needs the pipeline
    // statistics extension.
    QVERIFY2(format.version() >= qMakePair(3, 0), "counting primitives needs GL 3.0");
    QVERIFY(QOpenGLContext::currentContext()->hasExtension("GL_ARB_pipeline_statistics_query"));
    scene = std::make_unique<LineScene>();
    // Shaders are compiled once here, and heavyLoadBuildsOneProgram checks that painting compiles
    // no more.
    scene->HeavyLoad();
}

void GlLineSceneTest::cleanupTestCase()
{
    // The context is made current before the scene is destroyed, so its GL objects are released in
    // the context that created them. The scene goes before the surface that provides that context.
    surface->Widget().makeCurrent();
    scene.reset();
    surface.reset();
}

void GlLineSceneTest::shaderSourcesAreTheScenesOwn()
{
    const QStringList vertexLines = {
        "attribute highp vec4 vertex;",
        "uniform mediump mat4 matrix;",
        "uniform mediump vec4 data;",
        "varying mediump vec4 color;",
        "void main(void)",
        "{",
        "    mediump float soft = 1.0 / (length(vertex - vec4(0,0,1,0)) + 1.0);",
        "    color = vertex.a * vec4(soft*data.z,soft*data.z,soft*data.z, 1.0);",
        "    gl_Position = matrix * vec4(vertex.xyz, 1.0);",
        "    gl_PointSize = 5.0 * soft;}",
    };
    const QStringList fragmentLines = {
        "varying mediump vec4 color;", "void main(void)", "{", "    gl_FragColor = color;", "}",
    };
    // Compared as text, with each line ending in a newline. The vertex shader's (0, 0, 1, 0) and
    // the w term inside length() set the fall-off the lit-start test predicts.
    QCOMPARE(QString::fromLatin1(LineScene::VertexShaderSource()), vertexLines.join('\n') + '\n');
    QCOMPARE(QString::fromLatin1(LineScene::FragmentShaderSource()), fragmentLines.join('\n') + '\n');
}

void GlLineSceneTest::heavyLoadBuildsOneProgram()
{
    const QList<QGLShader*> shaders = scene->findChildren<QGLShader*>();
    QCOMPARE(shaders.size(), 2);
    // Children are expected in creation order: the vertex shader first, the fragment shader
    // second.
    QCOMPARE(shaders[0]->shaderType(), QGLShader::ShaderType(QGLShader::Vertex));
    QCOMPARE(shaders[1]->shaderType(), QGLShader::ShaderType(QGLShader::Fragment));
    QVERIFY(shaders[0]->isCompiled());
    QVERIFY(shaders[1]->isCompiled());
    surface->Render([&] {
        for (int frame = 0; frame < 3; ++frame)
            scene->Paint(QMatrix4x4(), 0.5f, frame, 0.5f, frame + 1);
    });
    // Three paints with varied arguments must leave the same two shader objects and no new ones.
    QCOMPARE(scene->findChildren<QGLShader*>(), shaders);
}

void GlLineSceneTest::drawsAllVerticesAsLinesInOneCall_data()
{
    QTest::addColumn<float>("spread");
    QTest::addColumn<float>("turn");
    QTest::addColumn<float>("phase");
    QTest::addColumn<uint>("seed");
    QTest::newRow("scene 1") << 0.3f << 6000.0f << 0.4f << 1u;
    QTest::newRow("no spread, no turn") << 0.0f << 0.0f << 1.0f << 2u;
    QTest::newRow("wide, late") << 1.3f << 149000.0f << 0.01f << 24u;
}

void GlLineSceneTest::drawsAllVerticesAsLinesInOneCall()
{
    QFETCH(float, spread);
    QFETCH(float, turn);
    QFETCH(float, phase);
    QFETCH(uint, seed);
    auto* functions = QOpenGLContext::currentContext()->extraFunctions();
    GLuint queries[2];
    functions->glGenQueries(2, queries);
    // Cleared just before rendering, so only this Paint's draws are counted.
    drawCalls.clear();
    surface->Render([&] {
        // The queries are begun and ended in nested order around a single Paint.
        functions->glBeginQuery(GL_PRIMITIVES_GENERATED, queries[0]);
        functions->glBeginQuery(GL_VERTICES_SUBMITTED_ARB, queries[1]);
        scene->Paint(QMatrix4x4(), spread, turn, phase, seed);
        functions->glEndQuery(GL_VERTICES_SUBMITTED_ARB);
        functions->glEndQuery(GL_PRIMITIVES_GENERATED);
    });
    GLuint primitives = 0;
    GLuint vertices = 0;
    functions->glGetQueryObjectuiv(queries[0], GL_QUERY_RESULT, &primitives);
    functions->glGetQueryObjectuiv(queries[1], GL_QUERY_RESULT, &vertices);
    functions->glDeleteQueries(2, queries);

    QCOMPARE(drawCalls.size(), 1);
    QCOMPARE(drawCalls[0].mode, GLenum(GL_LINES));
    QCOMPARE(drawCalls[0].first, 0);
    // 3720 vertices drawn as GL_LINES make 3720 / 2 = 1860 lines, and both GL counters agree with
    // the logged call.
    QCOMPARE(drawCalls[0].count, 3720);
    // The counts are the same on every row: spread, turn, phase and seed change the shape of the
    // tangle, not its size.
    QCOMPARE(vertices, 3720u);
    QCOMPARE(primitives, 1860u);
}

void GlLineSceneTest::noPhaseDrawsTheLitLinesBlack()
{
    const QMatrix4x4 view = LookingAt(TurnedLitStart(0, 0));
    // Each paint is preceded by a clear to the background, so any pixel that differs from it was
    // drawn by the scene.
    auto drawOverBackground = [&](float phase) {
        return surface->Render([&] {
            glClearColor(qRed(background) / 255.0f, qGreen(background) / 255.0f, qBlue(background) / 255.0f,
                         1);
            glClear(GL_COLOR_BUFFER_BIT);
            scene->Paint(view, 0.0f, 0.0f, phase, 3u);
        });
    };
    const QImage dark = drawOverBackground(0.0f);
    const QImage lit = drawOverBackground(1.0f);
    int drawn = 0;
    int grey = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb darkPixel = dark.pixel(x, y);
            if (darkPixel != background) {
                ++drawn;
                // The shader multiplies the colour by data.z, and with phase 0 every drawn pixel
                // comes out pure black.
                QCOMPARE(darkPixel, qRgb(0, 0, 0));
            }
            const QRgb litPixel = lit.pixel(x, y);
            // The shader writes the same value to r, g and b, so red alone tells whether a pixel
            // is lit.
            if (litPixel != background && qRed(litPixel) > 0)
                ++grey;
        }
    }
    // Phase also sways the branches, so the two pictures differ in shape: the lit one only
    // shows that the same lines do get a colour when phase is not 0.
    QVERIFY2(drawn > side, QByteArray::number(drawn).constData());
    QVERIFY2(grey > side / 2, QByteArray::number(grey).constData());
    // The view centres the lit start, so the middle pixel lies on one of the black lines.
    QCOMPARE(PixelAt(dark, middle, middle), qRgb(0, 0, 0));
}

void GlLineSceneTest::litStartShinesWithFallOffTimesPhase_data()
{
    QTest::addColumn<float>("spread");
    QTest::addColumn<float>("turn");
    QTest::addColumn<float>("phase");
    QTest::newRow("full pulse") << 0.0f << 0.0f << 1.0f;
    QTest::newRow("half pulse") << 0.0f << 0.0f << 0.5f;
    QTest::newRow("turned a quarter, jittered") << 0.6f << 3.0f << 1.0f;
    QTest::newRow("turned 45 degrees, wide") << 1.0f << 1.5f << 0.8f;
}

// All thirty lit root lines leave the model point (0, 0.12, 1), where the fall-off is
// 1 / (|(0, 0.12, 0, 1)| + 1).
void GlLineSceneTest::litStartShinesWithFallOffTimesPhase()
{
    QFETCH(float, spread);
    QFETCH(float, turn);
    QFETCH(float, phase);
    // Seeds are tried from 1 up. GrowMesh returns the mesh and jitter for the same arguments Paint
    // will get, so the view can follow the lit start.
    unsigned int seed = 1;
    float jitter = 0;
    QMatrix4x4 view;
    for (;; ++seed) {
        // Gives up after 199 seeds instead of looping forever.
        QVERIFY2(seed < 200, "no seed leaves the lit start clear of other lines");
        const QVector<QVector4D> mesh = scene->GrowMesh(spread, phase, seed, &jitter);
        view = LookingAt(TurnedLitStart(turn, jitter));
        if (LitStartStandsAlone(mesh, view, turn, jitter))
            break;
    }
    const QImage image = surface->Render([&] {
        glClearColor(qRed(background) / 255.0f, qGreen(background) / 255.0f, qBlue(background) / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        scene->Paint(view, spread, turn, phase, seed);
    });
    // The fall-off at (0, 0.12, 1, 1) is 1 / (sqrt(0.0144 + 1) + 1) = 1 / 2.00717 ≈ 0.4982. At
    // full phase that gives 0.4982 * 255 ≈ 127.0; at half phase, ≈ 63.5.
    const double softness = 1.0 / (std::sqrt(0.12 * 0.12 + 1.0) + 1.0);
    const double expected = softness * phase * 255.0;
    // One step of 8-bit rounding and one of interpolation within the pixel.
    const double tolerance = 2.0;
    const QRgb pixel = PixelAt(image, middle, middle);
    const QByteArray seen = "seed " + QByteArray::number(seed) + ": " + QByteArray::number(qRed(pixel)) + ","
        + QByteArray::number(qGreen(pixel)) + "," + QByteArray::number(qBlue(pixel)) + " for "
        + QByteArray::number(expected);
    // All three channels must match the prediction, since the shader writes the same value to
    // each.
    QVERIFY2(std::fabs(qRed(pixel) - expected) <= tolerance, seen.constData());
    QVERIFY2(std::fabs(qGreen(pixel) - expected) <= tolerance, seen.constData());
    QVERIFY2(std::fabs(qBlue(pixel) - expected) <= tolerance, seen.constData());
}

void GlLineSceneTest::callersMatrixStaysAsPassed()
{
    QMatrix4x4 view = LookingAt(QVector3D(0, 0, 1));
    view.rotate(20, 1, 0, 0);
    // A copy taken before painting; Paint receives view and must leave it unchanged.
    const QMatrix4x4 asPassed = view;
    const QImage first = surface->Render([&] { scene->Paint(view, 0.8f, 2.0f, 1.0f, 4u); });
    QCOMPARE(view, asPassed);
    const QImage second = surface->Render([&] { scene->Paint(view, 0.8f, 2.0f, 1.0f, 4u); });
    QCOMPARE(view, asPassed);
    // The same arguments painted twice give identical images.
    QVERIFY(first == second);
    const QImage unturned = surface->Render([&] { scene->Paint(view, 0.8f, 0.0f, 1.0f, 4u); });
    // Changing only turn must change the picture, which shows that turn is applied on top of the
    // caller's matrix.
    QVERIFY(unturned != first);
}

void GlLineSceneTest::leavesOtherGlStateAlone()
{
    surface->Render([&] {
        // Non-default blend, depth and clear settings put values in the snapshot that a scene
        // resetting state to defaults would change.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glLineWidth(1.0f);
        glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
        const QVector<double> before = StateSnapshot();
        scene->Paint(QMatrix4x4(), 0.5f, 100.0f, 0.7f, 9u);
        const QVector<double> after = StateSnapshot();
        // Restored before the comparison, because a failing QCOMPARE returns from the lambda and
        // would otherwise leave these settings to later tests.
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDepthFunc(GL_LESS);
        QCOMPARE(after, before);
    });
}

// The full QTEST_MAIN is used rather than the GUI-less one, because the surface is backed by a
// widget.
QTEST_MAIN(GlLineSceneTest)
#include "tst_gl_linescene.moc"
