/*
 * Tests how a pointer position maps to a device attitude, and the sensor back end built on that
 * mapping. mapping checks pointer_attitude against expected angles and keeps them finite and
 * within the camera's limits. It also checks that the acceleration is the 9.81 m/s² that
 * FeltGravity computes for that rotation. initTestCase records which types already have a plugin
 * sensor that starts, and standInOnlyWhereNothingWorks uses that record to expect the pointer only
 * where none did. liveSensors moves the real cursor and compares both running sensors' readings
 * with pointer_attitude.
 */
#include "platform/sensors/pointer/pointerattitude.h"
#include "platform/sensors/pointer/pointerattitudebackend.h"

#include <QAccelerometer>
#include <QCursor>
#include <QGuiApplication>
#include <QQuaternion>
#include <QRotationSensor>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// Gravity's reaction as a device turned by z, then x, then y (each about the
// axis as already turned) feels it: the world's upward 9.81 m/s² seen from
// the device's own axes.
QVector3D FeltGravity(const QVector3D& rotation)
{
    // Multiplying in this order applies y first, then x, then z to a device vector, which turns
    // the device by z, x and y in turn about its own axes.
    const QQuaternion attitude = QQuaternion::fromAxisAndAngle(0, 0, 1, rotation.z())
        * QQuaternion::fromAxisAndAngle(1, 0, 0, rotation.x())
        * QQuaternion::fromAxisAndAngle(0, 1, 0, rotation.y());
    // The conjugate turns world vectors into device axes. For rotation (60, 0, 0) this gives (0,
    // 9.81 × sin 60°, 9.81 × cos 60°) ≈ (0, 8.50, 4.91).
    return attitude.conjugated().rotatedVector(QVector3D(0, 0, 9.81f));
}

bool Finite(const QVector3D& vector)
{
    return std::isfinite(vector.x()) && std::isfinite(vector.y()) && std::isfinite(vector.z());
}

} // namespace

class PointerAttitudeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void standInOnlyWhereNothingWorks();
    void mapping_data();
    void mapping();
    void liveSensors();

private:
    // Filled before the pointer sensors are installed, so it reflects the machine's own plugins
    // alone.
    QSet<QByteArray> working;
};

// Whatever sensor plugins this machine has: where none of them starts, the
// pointer becomes the default, also for the rotation sensor that Qt's generic
// plugin offers on top of the stand-in accelerometer.
void PointerAttitudeTest::initTestCase()
{
    working.clear();
    for (const QByteArray type : {QAccelerometer::type, QRotationSensor::type}) {
        for (const QByteArray& identifier : QSensor::sensorsForType(type)) {
            // Every identifier of the type is tried, because one that starts is enough to count
            // the type as working.
            QSensor probe(type);
            probe.setIdentifier(identifier);
            if (probe.start())
                working.insert(type);
        }
    }
    InstallPointerAttitudeSensors();
    // Called a second time, so the checks that follow run on whatever a repeated installation
    // leaves behind.
    InstallPointerAttitudeSensors();
}

void PointerAttitudeTest::standInOnlyWhereNothingWorks()
{
    for (const QByteArray type : {QAccelerometer::type, QRotationSensor::type}) {
        const QByteArray chosen = QSensor::defaultSensorForType(type);
        if (working.contains(type))
            QVERIFY(chosen != PointerAttitudeBackend::identifier);
        else
            QCOMPARE(chosen, QByteArray(PointerAttitudeBackend::identifier));
        QSensor sensor(type);
        // The default has to start, and a started sensor must report the identifier that was named
        // as default.
        QVERIFY(sensor.start());
        QCOMPARE(sensor.identifier(), chosen);
    }
}

void PointerAttitudeTest::mapping_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QVector3D>("rotation");

    // The rows follow x = 90 - 60 × (y / height) and y = -22 + 44 × (x / width). For (960, 200),
    // that gives 90 - 15 = 75 and -22 + 33 = 11.
    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("middle") << QPoint(640, 400) << screen << QVector3D(60, 0, 0);
    QTest::newRow("top left") << QPoint(0, 0) << screen << QVector3D(90, -22, 0);
    QTest::newRow("top right") << QPoint(1280, 0) << screen << QVector3D(90, 22, 0);
    QTest::newRow("bottom left") << QPoint(0, 800) << screen << QVector3D(30, -22, 0);
    QTest::newRow("bottom right") << QPoint(1280, 800) << screen << QVector3D(30, 22, 0);
    QTest::newRow("quarter across") << QPoint(960, 200) << screen << QVector3D(75, 11, 0);
    // Points far outside the screen, up to values near the int limit, expect exactly the corner's
    // angles.
    QTest::newRow("far off to the top left") << QPoint(-1000000, -1000000) << screen << QVector3D(90, -22, 0);
    QTest::newRow("far off to the bottom right")
        << QPoint(2000000000, 2000000000) << screen << QVector3D(30, 22, 0);
    // The mapping is relative to the screen's own rectangle, so the middle of a screen offset to
    // (1920, 100) still gives 60.
    QTest::newRow("second screen, middle")
        << QPoint(1920 + 640, 100 + 400) << QRect(1920, 100, 1280, 800) << QVector3D(60, 0, 0);
    QTest::newRow("second screen, its left edge")
        << QPoint(1920, 500) << QRect(1920, 100, 1280, 800) << QVector3D(60, -22, 0);
    // A screen that has no area, or no screen at all, expects the middle attitude whatever the
    // pointer.
    QTest::newRow("zero-size screen") << QPoint(300, -40) << QRect(10, 10, 0, 0) << QVector3D(60, 0, 0);
    QTest::newRow("no screen") << QPoint(0, 0) << QRect() << QVector3D(60, 0, 0);
}

void PointerAttitudeTest::mapping()
{
    QFETCH(QPoint, pointer);
    QFETCH(QRect, screen);
    QFETCH(QVector3D, rotation);

    const device_attitude attitude = pointer_attitude(pointer, screen);
    QVERIFY(Finite(attitude.rotation));
    QVERIFY(Finite(attitude.acceleration));
    QVERIFY2((attitude.rotation - rotation).length() < 1e-4f,
             qPrintable(QStringLiteral("%1 %2").arg(attitude.rotation.x()).arg(attitude.rotation.y())));

    // The camera chases x - 90 and y; both stay inside its limits.
    QVERIFY(attitude.rotation.x() - 90.0f >= -60.0f && attitude.rotation.x() - 90.0f <= 8.0f);
    // The y range is ±22, the same bound that the edge rows reach exactly.
    QVERIFY(std::fabs(attitude.rotation.y()) <= 22.0f);

    // Only the direction of gravity changes with the pointer; its magnitude always stays 9.81.
    QVERIFY(std::fabs(attitude.acceleration.length() - 9.81f) < 1e-4f);
    const QVector3D felt = FeltGravity(attitude.rotation);
    QVERIFY2((attitude.acceleration - felt).length() < 1e-4f,
             qPrintable(QStringLiteral("(%1, %2, %3), expected (%4, %5, %6)")
                            .arg(attitude.acceleration.x())
                            .arg(attitude.acceleration.y())
                            .arg(attitude.acceleration.z())
                            .arg(felt.x())
                            .arg(felt.y())
                            .arg(felt.z())));
}

void PointerAttitudeTest::liveSensors()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect geometry = screen->geometry();
    QCursor::setPos(screen, geometry.center());
    // Some platforms ignore setPos. The readings below can only be predicted when the cursor
    // really sits at the centre.
    if (QCursor::pos(screen) != geometry.center())
        QSKIP("this platform does not move the pointer");

    QRotationSensor rotationSensor;
    rotationSensor.setIdentifier(PointerAttitudeBackend::identifier);
    QAccelerometer accelerometer;
    accelerometer.setIdentifier(PointerAttitudeBackend::identifier);
    QVERIFY(rotationSensor.start());
    QVERIFY(accelerometer.start());
    const device_attitude middle = pointer_attitude(geometry.center(), geometry);
    // Readings are available right after start and must match the mapping exactly, not just
    // approximately.
    QCOMPARE(QVector3D(rotationSensor.reading()->x(), rotationSensor.reading()->y(),
                       rotationSensor.reading()->z()),
             middle.rotation);
    QCOMPARE(
        QVector3D(accelerometer.reading()->x(), accelerometer.reading()->y(), accelerometer.reading()->z()),
        middle.acceleration);

    // Readings keep coming while the sensor runs, following the pointer.
    QCursor::setPos(screen, geometry.topLeft());
    // The spy is made after the move, so wait() passes only on a reading emitted after that point.
    QSignalSpy rotationReadings(&rotationSensor, &QSensor::readingChanged);
    QVERIFY(rotationReadings.wait());
    const device_attitude corner = pointer_attitude(geometry.topLeft(), geometry);
    QCOMPARE(QVector3D(rotationSensor.reading()->x(), rotationSensor.reading()->y(),
                       rotationSensor.reading()->z()),
             corner.rotation);
    QSignalSpy accelerometerReadings(&accelerometer, &QSensor::readingChanged);
    QVERIFY(accelerometerReadings.wait());
    // Only the accelerometer's magnitude is checked here, not its direction.
    QVERIFY(std::fabs(QVector3D(accelerometer.reading()->x(), accelerometer.reading()->y(),
                                accelerometer.reading()->z())
                          .length()
                      - 9.81f)
            < 1e-4f);

    rotationSensor.stop();
    accelerometer.stop();
    // Once stopped, both sensors must report that they are inactive.
    QVERIFY(!rotationSensor.isActive());
    QVERIFY(!accelerometer.isActive());
}

QTEST_MAIN(PointerAttitudeTest)
#include "tst_pointerattitude.moc"
