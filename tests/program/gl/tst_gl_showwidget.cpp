/*
 * Checks the show widget's life cycle through ShowUnderTest and its settable clock. It covers the
 * single readiness line after loading, the seven distinct textures, the statistics printed when a
 * started show ends, and the radio stopped when the widget goes. It also covers the tick schedule
 * that shuffles scenes, switches channels and quits. Ticks are driven by calling Service directly
 * and frames by Frames, so each test controls time exactly. The last test instead builds the real
 * MainWindow and fires its timers and button by hand to check the wiring.
 */
#include "app/mainwindow.h"
#include "audio/radio.h"
#include "platform/standins.h"
#include "platform/tuner/sdr/sdrchoice.h"
#include "show/demowidget.h"
#include "show/timeline.h"
#include "support/coutcapture.h"
#include "support/recordingtuners.h"
#include "support/showundertest.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

int qInitResources_texture();

namespace {

// Counts occurrences, overlapping ones included, since each search restarts one character past the
// last match. Returns 0 when the text lacks the line.
int Count(const std::string& text, const std::string& line)
{
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

}

class ShowWidgetTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void announcesReadinessOnceAfterLoading();
    void uploadsTheSevenPictures();
    void aMissingOrBrokenPictureUploadsAsTextureZero();

    void noStatisticsWithoutAStart();
    void statisticsRightAfterTheStart();
    void statisticsAfterAWholeShow();
    void theRadioStopsWhenTheWidgetGoes();

    void nothingCountsBeforeTheStart();
    void scenesAndTheRadioFollowTheTicks();
    void tick1500QuitsWithoutReadingTheClock();
    void theClockEndsTheShowPast155000msOnEveryTick();
    void withoutTheRadioTheShowStaysInSceneZero();

    void waitingFramesHoldThePhaseAt1_1();
    void theFirstRunningFrameStartsFromTheWaitingPhase();

    void theWindowsTimersAndButtonDriveTheShow();
};

void ShowWidgetTest::initTestCase()
{
    qInitResources_texture();
    // Static, so the choice lives for the whole run.
    static SdrChoice sdr;
    InstallStandIns(sdr);
}

void ShowWidgetTest::announcesReadinessOnceAfterLoading()
{
    CoutCapture output;
    {
        ShowUnderTest show;
        // Scoped, so the widget is destroyed before counting, which catches the line being printed
        // again on shutdown.
        show.Frames(3);
    }
    QCOMPARE(Count(output.Text(), "loaded everything: waiting for user action\n"), 1);
}

void ShowWidgetTest::uploadsTheSevenPictures()
{
    ShowUnderTest show;
    show.widget->makeCurrent();
    QSet<unsigned int> names;
    for (int entry = 0; entry < 7; ++entry) {
        // The set built here proves the seven texture names all differ.
        const unsigned int name = show.widget->Texture(entry);
        QVERIFY2(glIsTexture(name), qPrintable(QString("entry %1").arg(entry)));
        names.insert(name);
    }
    QCOMPARE(names.size(), 7);
}

void ShowWidgetTest::aMissingOrBrokenPictureUploadsAsTextureZero()
{
    ShowUnderTest show;
    show.widget->makeCurrent();
    QCOMPARE(UploadPicture(*show.widget, ":/no-such-picture.png"), GLuint(0));

    QTemporaryDir folder;
    const QString broken = folder.filePath("broken.png");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A PNG signature followed by text, so the file looks like a picture and fails only on
    // decoding.
    file.write("\x89PNG\r\n\x1a\n but nothing of a picture follows");
    file.close();
    QCOMPARE(UploadPicture(*show.widget, broken), GLuint(0));

    // The show goes on: frames still draw.
    const int framesBefore = show.widget->FrameCount();
    show.Frames(2);
    QCOMPARE(show.widget->FrameCount(), framesBefore + 2);
}

void ShowWidgetTest::noStatisticsWithoutAStart()
{
    CoutCapture output;
    {
        ShowUnderTest show;
        show.Frames(4);
    }
    // Without a start, no statistics line appears, even after the widget is destroyed.
    QVERIFY(output.Text().find("time elapsed") == std::string::npos);
}

void ShowWidgetTest::statisticsRightAfterTheStart()
{
    CoutCapture output;
    {
        ShowUnderTest show;
        show.widget->SetReady(1, true);
        // Three frames with the clock stopped at 0 ms. The scope ends the show, so its statistics
        // line is in the output below.
        show.Frames(3, 0);
    }
    QCOMPARE(Count(output.Text(), "time elapsed: 0, fps: 3000\n"), 1);
}

void ShowWidgetTest::statisticsAfterAWholeShow()
{
    CoutCapture output;
    {
        ShowUnderTest show;
        show.widget->SetReady(1, true);
        show.Frames(40);
        // The 40 frames advanced the clock 400 ms, so this brings the total since the start to
        // 150123 ms.
        show.clock.now += 150123 - 400;
    }
    QCOMPARE(Count(output.Text(), StatisticsLine(150123, 40)), 1);
    QCOMPARE(Count(output.Text(), "time elapsed: 150, fps: 0\n"), 1);
}

void ShowWidgetTest::theRadioStopsWhenTheWidgetGoes()
{
    RecordingTuners tuners;
    CoutCapture output;
    {
        ShowUnderTest show;
        show.widget->SetReady(1, true);
        // Cleared after the start, so only the calls made on destruction are recorded.
        tuners.calls.clear();
    }
    // Deleting a tuner does not stop it: the widget must, or the radio plays on after the show.
    QCOMPARE(tuners.calls, QStringList({"stop", "gone"}));
}

void ShowWidgetTest::nothingCountsBeforeTheStart()
{
    ShowUnderTest show;
    QSignalSpy quit(show.widget.get(), SIGNAL(Quit()));
    // The clock is set to 1000000 ms and 1600 ticks run, past both the 1500-tick end and the
    // 155000 ms end, yet nothing moves without a start.
    show.clock.now = 1000000;
    for (int tick = 0; tick < 1600; ++tick)
        show.widget->Service();
    QCOMPARE(show.widget->TickCount(), 0);
    QCOMPARE(show.widget->SceneIndex(), 0);
    QCOMPARE(quit.count(), 0);
    QVERIFY(!show.widget->RadioDevice()->IsOn());
}

void ShowWidgetTest::scenesAndTheRadioFollowTheTicks()
{
    CoutCapture output;
    ShowUnderTest show;
    QSignalSpy quit(show.widget.get(), SIGNAL(Quit()));
    show.widget->SetReady(1, true);
    Radio& radio = *show.widget->RadioDevice();
    QCOMPARE(radio.Channel(), 1);

    for (int tick = 0; tick <= 1499; ++tick) {
        const int sceneBefore = show.widget->SceneIndex();
        show.widget->Service();
        const bool shuffled = show.widget->SceneIndex() != sceneBefore;
        // Shuffles fall at ticks 60, 120, up to 1440: 24 in all. So the last scene is 24, whose
        // channel is 25 mod 20 = 5.
        QCOMPARE(shuffled, tick > 0 && tick <= 1440 && tick % 60 == 0);
        QCOMPARE(radio.Channel(), (show.widget->SceneIndex() + 1) % 20);
        // The radio turns off at tick 1498 and stays off.
        QCOMPARE(radio.IsOn(), tick < 1498);
        QCOMPARE(show.widget->TickCount(), tick + 1);
    }
    QCOMPARE(show.widget->SceneIndex(), 24);
    QCOMPARE(quit.count(), 0);
    QCOMPARE(Count(output.Text(), "activating radio\n"), 1);
    QCOMPARE(Count(output.Text(), "stopping radio\n"), 1);
}

void ShowWidgetTest::tick1500QuitsWithoutReadingTheClock()
{
    ShowUnderTest show;
    QSignalSpy quit(show.widget.get(), SIGNAL(Quit()));
    show.widget->SetReady(1, true);
    for (int tick = 0; tick < 1500; ++tick)
        show.widget->Service();
    QCOMPARE(quit.count(), 0);

    // The 1501st call ends the show by tick count alone, so the clock's read count must not rise.
    const int readsBefore = show.clock.reads;
    show.widget->Service();
    QCOMPARE(quit.count(), 1);
    QCOMPARE(show.clock.reads, readsBefore);
    QCOMPARE(show.widget->TickCount(), 1501);

    // Tick 1501 reads the clock again, and at 0 ms it does not quit.
    show.widget->Service();
    QCOMPARE(quit.count(), 1);
    QCOMPARE(show.clock.reads, readsBefore + 1);
}

void ShowWidgetTest::theClockEndsTheShowPast155000msOnEveryTick()
{
    ShowUnderTest show;
    QSignalSpy quit(show.widget.get(), SIGNAL(Quit()));
    show.widget->SetReady(1, true);
    // Exactly 155000 ms after the start does not end the show; one more millisecond does.
    show.clock.now += 155000;
    show.widget->Service();
    QCOMPARE(quit.count(), 0);
    show.clock.now += 1;
    show.widget->Service();
    QCOMPARE(quit.count(), 1);
    show.widget->Service();
    show.widget->Service();
    // Each further tick past the limit emits Quit again: three in all.
    QCOMPARE(quit.count(), 3);
}

void ShowWidgetTest::withoutTheRadioTheShowStaysInSceneZero()
{
    CoutCapture output;
    ShowUnderTest show;
    QSignalSpy quit(show.widget.get(), SIGNAL(Quit()));
    // Started without the radio, the show never shuffles, but the 1501st call still quits.
    show.widget->SetReady(1, false);
    for (int tick = 0; tick <= 1500; ++tick)
        show.widget->Service();
    QCOMPARE(show.widget->SceneIndex(), 0);
    QCOMPARE(quit.count(), 1);
    QVERIFY(!show.widget->RadioDevice()->IsOn());
    QVERIFY(output.Text().find("radio") == std::string::npos);
}

void ShowWidgetTest::waitingFramesHoldThePhaseAt1_1()
{
    ShowUnderTest show;
    show.Frames(5, 37);
    // Five frames 37 ms apart leave the phase untouched while waiting.
    QCOMPARE(show.widget->Phase(), waitingPhase);
}

void ShowWidgetTest::theFirstRunningFrameStartsFromTheWaitingPhase()
{
    ShowUnderTest show;
    show.Frames(2);
    show.widget->SetReady(1, true);
    show.Frames(1, 30);
    QCOMPARE(show.widget->Phase(), AdvancePhase(waitingPhase, 0.03f));
    // The phase advances from the waiting value by 0.03 / 0.44 for the 30 ms frame, within 1e-5.
    QVERIFY(std::abs(show.widget->Phase() - (0.1f + 0.03f / 0.44f)) < 1e-5f);
}

// Each timer's timeout, the button's click and the end signal are fired by
// hand and must reach exactly their one slot.
void ShowWidgetTest::theWindowsTimersAndButtonDriveTheShow()
{
    RecordingTuners tuners;
    CoutCapture output;
    MainWindow window;
    window.resize(320, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DemoWidget& show = *window.Show();

    QMap<int, QTimer*> timers;
    // Direct children only, so timers inside child widgets are not collected. Keying by interval
    // tells the frame timer from the tick timer.
    for (QTimer* timer : window.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
        QVERIFY(timer->isActive() && !timer->isSingleShot());
        timers.insert(timer->interval(), timer);
    }
    // Exactly one 10 ms and one 100 ms timer. A repeated interval would overwrite a map entry and
    // fail this comparison.
    QCOMPARE(timers.keys(), (QList<int> {10, 100}));

    QPushButton* button = window.findChild<QPushButton*>();
    QLayout* layout = window.centralWidget()->layout();
    QVERIFY(button->isVisible() && layout->indexOf(button) >= 0);
    // Clicking starts the show and the radio, and takes the button out of the layout.
    button->click();
    QVERIFY(!button->isVisible());
    QCOMPARE(layout->indexOf(button), -1);
    QVERIFY(show.IsStarted() && show.RadioDevice()->IsOn());

    const int frames = show.FrameCount();
    // Invoking the timeout signal emits it without waiting for the timer. The 10 ms timer draws a
    // frame and leaves the ticks alone; the 100 ms timer ticks and draws nothing.
    QVERIFY(QMetaObject::invokeMethod(timers[10], "timeout"));
    QCOMPARE(show.FrameCount(), frames + 1);
    QCOMPARE(show.TickCount(), 0);
    QVERIFY(QMetaObject::invokeMethod(timers[100], "timeout"));
    QCOMPARE(show.TickCount(), 1);
    QCOMPARE(show.FrameCount(), frames + 1);

    // The window must close on the show's Quit signal.
    emit show.Quit();
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(ShowWidgetTest)
#include "tst_gl_showwidget.moc"
