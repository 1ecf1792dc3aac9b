#include "signal/audioring.h"

#include <QtTest>

#include <vector>

// The ring between the receive thread and the sound output.
class AudioRingTest : public QObject
{
    Q_OBJECT
private slots:
    void ringKeepsOrder_data();
    void ringKeepsOrder();
    void backlogDropsTheOldest_data();
    void backlogDropsTheOldest();
};

void AudioRingTest::ringKeepsOrder_data()
{
    QTest::addColumn<int>("chunk");
    for (int chunk : {1, 7, 40})
        QTest::addRow("%d frames at a time", chunk) << chunk;
}

// Frames come out in the order they went in, left and right apart, also
// after the ring has wrapped around many times.
void AudioRingTest::ringKeepsOrder()
{
    QFETCH(int, chunk);
    AudioRing ring(64);
    int pushed = 0;
    const auto push = [&](int frames) {
        std::vector<float> block;
        for (int i = 0; i < frames; ++i) {
            block.push_back(float(pushed + i));
            block.push_back(-float(pushed + i));
        }
        QCOMPARE(ring.Push(block.data(), frames), frames);
        pushed += frames;
    };
    push(64);
    int expected = 0;
    std::vector<float> out(size_t(chunk) * 2);
    while (expected < 1000) {
        ring.Render(out.data(), chunk);
        for (int i = 0; i < chunk; ++i, ++expected) {
            QCOMPARE(out[size_t(2 * i)], float(expected));
            QCOMPARE(out[size_t(2 * i + 1)], -float(expected));
        }
        push(chunk);
    }
}

void AudioRingTest::backlogDropsTheOldest_data()
{
    QTest::addColumn<int>("priming");
    QTest::addColumn<int>("mostHeld");
    QTest::addColumn<int>("firstHeard");
    QTest::addRow("no bound: all of it") << 2400 << 0 << 0;
    QTest::addRow("bound above what waits") << 2400 << 8000 << 0;
    QTest::addRow("bound below: the newest, as much as primes") << 2400 << 5000 << 3600;
    QTest::addRow("deeper priming, kept when dropping") << 4000 << 5000 << 2000;
    QTest::addRow("priming above what waits: silence") << 7000 << 0 << -1;
}

// A producer ahead of the consumer costs the oldest frames, never the newest;
// the consumer starts once the ring holds the priming.
void AudioRingTest::backlogDropsTheOldest()
{
    QFETCH(int, priming);
    QFETCH(int, mostHeld);
    QFETCH(int, firstHeard);
    AudioRing ring(8192, priming, mostHeld);
    std::vector<float> block;
    for (int i = 0; i < 6000; ++i)
        block.insert(block.end(), {float(i + 1), -float(i + 1)});
    QCOMPARE(ring.Push(block.data(), 6000), 6000);
    std::vector<float> out(20);
    ring.Render(out.data(), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(out[size_t(2 * i)], firstHeard < 0 ? 0.0f : float(firstHeard + i + 1));
    QCOMPARE(ring.Held(), firstHeard < 0 ? 6000 : 5990 - firstHeard);
}

QTEST_APPLESS_MAIN(AudioRingTest)
#include "tst_audioring.moc"
