/*
 * Runs the show in a GL widget that owns the sensors, radio, camera and both scenes. Before
 * SetReady it paints a waiting frame steered by the sensors; SetReady starts the show clock and,
 * if asked, the radio. Each Service call counts one tick, and PlanTick decides when to shuffle,
 * turn the radio off or quit. paintGL takes dt from frameClock and draws the picture square, then
 * the line trees when the frame plan asks for them.
 */
#include "show/demowidget.h"

#include "audio/radio.h"
#include "scenes/linescene.h"
#include "scenes/picflap.h"
#include "sensing/camera.h"
#include "sensing/sensorarray.h"
#include "show/timeline.h"
#include "show/timesource.h"

#include <QImage>
#include <QMatrix4x4>
#include <QPainter>

#include <iostream>

namespace {

const char* const picturePaths[7] = {
    ":/bkg1a.png", ":/bkg2a.png",      ":/bkg3a.png",    ":/bkg4a.png",
    ":/bkg5a.png", ":/bkg_spiral.png", ":/bkg_dude.png",
};

}

GLuint UploadPicture(QGLWidget& widget, const QString& path)
{
    const QImage image(path);
    // A picture that fails to load gets texture name 0, GL's default texture.
    if (image.isNull())
        return 0;
    return widget.bindTexture(image, GL_TEXTURE_2D, GL_RGBA);
}

DemoWidget::DemoWidget(QWidget* parent)
    : QGLWidget(parent)
    , started(false)
    , followSensors(false)
    , radioEnabled(true)
    , sensors(nullptr)
    , radio(nullptr)
    , camera(nullptr)
    , lineScene(nullptr)
    , picFlap(nullptr)
    , textures {}
    , tickCount(0)
    , sceneIndex(0)
    , phase(0.0f)
    , frameCount(0)
    , frameClock(SteadyTimeSource())
    , showClock(SteadyTimeSource())
{
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    // The GL window hangs straight off the top-level window. On Wayland a
    // native ancestor in between would be a surface without a buffer of its
    // own, and the compositor never shows what hangs off such a surface.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAutoBufferSwap(false);
    setMinimumSize(300, 250);

    sensors = new SensorArray;
    // Activate's result is not kept: if it fails, UpdateReadings returns at once and the readings
    // never change.
    sensors->Activate();
    radio = new Radio;
    camera = new Camera;
    // Pitch may range from -60 to 8 degrees, and roll within ±22.
    camera->SetLimits(-60, 8, -22, 22);
    lineScene = new LineScene;
    picFlap = new PicFlap;
}

DemoWidget::~DemoWidget()
{
    if (started)
        std::cout << StatisticsLine(showClock.Elapsed(), frameCount) << std::flush;
    // radioEnabled starts true, so a widget closed before SetReady also forces the radio off.
    if (radioEnabled)
        radio->ForceOff();
    delete picFlap;
    delete lineScene;
    delete camera;
    delete radio;
    delete sensors;
}

void DemoWidget::SetTimeSource(const TimeSource& source)
{
    // Both clocks read the same source, so show time and frame time stay in step.
    frameClock.SetSource(source);
    showClock.SetSource(source);
}

void DemoWidget::initializeGL()
{
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glGenTextures(8, textures);
    for (int entry = 0; entry < 7; ++entry)
        textures[entry] = UploadPicture(*this, QString::fromLatin1(picturePaths[entry]));

    lineScene->HeavyLoad();
    picFlap->HeavyLoad();

    // Acts on the texture bound last: the waiting picture.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);

    // Started here so that the first frame's dt counts from the end of loading.
    frameClock.Start();
    std::cout << "loaded everything: waiting for user action\n" << std::flush;
}

void DemoWidget::resizeGL(int width, int height)
{
    // The toolkit keeps the viewport of the first size; the view must cover
    // the whole widget at any size.
    glViewport(0, 0, width, height);
}

void DemoWidget::SetReady(int mode, bool radioOn)
{
    followSensors = mode == 1;
    radioEnabled = radioOn;
    if (radioOn)
        radio->Switch(true);
    started = true;
    showClock.Start();
    // Reset so that the closing statistics count only frames of the show.
    frameCount = 0;
}

void DemoWidget::Service()
{
    if (!started)
        return;
    const int tick = tickCount;
    const TickPlan plan = PlanTick(tick, radioEnabled);
    if (plan.shuffle) {
        // sceneIndex also seeds the line trees, so each shuffle grows a new forest.
        sceneIndex += 1;
        radio->Shuffle();
    }
    if (plan.radioOff)
        radio->Switch(false);
    if (plan.quit || ClockEndsShow(showClock.Elapsed()))
        emit Quit();
    tickCount += 1;
}

void DemoWidget::paintGL()
{
    frameCount += 1;
    const float showMs = float(showClock.Elapsed());
    const float dt = float(frameClock.Restart()) * 0.001f;
    phase = AdvancePhase(phase, dt);

    QPainter painter;
    painter.begin(this);
    painter.beginNativePainting();

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);

    // Readings refresh on even frames only, and during the show only in sensor mode; otherwise the
    // camera holds its last pose.
    if ((!started || followSensors) && frameCount % 2 == 0) {
        sensors->UpdateReadings();
        camera->UpdateFromReadings(*sensors, dt);
    }
    QMatrix4x4 matrix;
    camera->Apply(matrix);

    FramePlan plan;
    if (!started) {
        // The waiting frame uses a fixed phase, overriding the one just advanced.
        phase = waitingPhase;
        plan = PlanWaitingFrame();
    } else {
        const int noise = radio->GetNoise();
        const int superNoise = radio->GetSuperNoise();
        plan = PlanRunningFrame(sceneIndex, noise, superNoise, showMs);
    }

    picFlap->Paint(textures[plan.picture], PulseScale(phase), plan.angle, plan.mix, plan.flag, phase, showMs);
    if (plan.drawLines) {
        lineScene->Update(dt);
        // The trees spread with the same mix as the picture's noise and turn with show time.
        lineScene->Paint(matrix, plan.mix, showMs, phase, unsigned(sceneIndex));
    }

    painter.endNativePainting();
    painter.end();
    // Swapping is manual, as set in the constructor, and comes after the painter has ended.
    swapBuffers();
}
