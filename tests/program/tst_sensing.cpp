/*
 * Checks how SensorArray activates and polls against a scripted attitude back end. The back end is
 * installed once for the run, and its start refusals and readings are static settings reset before
 * every test. After Activate, both sensor objects exist, a refused start is printed on std::cout,
 * and the array is active only if both run. The acceleration and rotation fields change only
 * through UpdateReadings on an active array. A repeat Activate reuses the same sensor objects, so
 * a start that was refused can succeed later.
 */
#include "platform/sensors/scripted/scriptedattitude.h"
#include "sensing/sensorarray.h"
#include "support/coutcapture.h"

#include <QAccelerometer>
#include <QRotationSensor>
#include <QtTest>

class SensingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void startFailure_data();
    void startFailure();
    void activationUsesTheDefaultBackEnds();
    void snapshotHoldsUntilNextPoll();
    void secondActivationReusesTheSensors();
    void secondActivationRetriesAfterFailure();
    void inactiveArrayIgnoresPolls();
};

void SensingTest::initTestCase()
{
    // Installed once for the run. The sensors the array creates pick this back end by default, as
    // the identifier check in activationUsesTheDefaultBackEnds shows.
    ScriptedAttitude::Install();
}

void SensingTest::init()
{
    // Scripted settings persist across tests, so every test starts with both sensors accepting
    // start and with non-zero readings that a poll would pick up.
    ScriptedAttitude::SetStartRefused(QAccelerometer::type, false);
    ScriptedAttitude::SetStartRefused(QRotationSensor::type, false);
    ScriptedAttitude::SetAcceleration(QVector3D(0.5f, -9.5f, 2.0f));
    ScriptedAttitude::SetRotation(QVector3D(40.0f, -15.0f, 170.0f));
}

void SensingTest::startFailure_data()
{
    QTest::addColumn<bool>("accelerometerRefuses");
    QTest::addColumn<bool>("rotationRefuses");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("accelerometerRuns");

    QTest::newRow("accelerometer fails") << true << false << "accelerometer failure\n" << false;
    // When both refuse, only the accelerometer's failure is printed, and the rotation sensor is
    // left inactive.
    QTest::newRow("both fail") << true << true << "accelerometer failure\n" << false;
    // A refused rotation sensor leaves the accelerometer running, yet the array as a whole is
    // still inactive.
    QTest::newRow("rotation sensor fails") << false << true << "rotation sensor failure\n" << true;
}

void SensingTest::startFailure()
{
    QFETCH(bool, accelerometerRefuses);
    QFETCH(bool, rotationRefuses);
    QFETCH(QString, output);
    QFETCH(bool, accelerometerRuns);
    ScriptedAttitude::SetStartRefused(QAccelerometer::type, accelerometerRefuses);
    ScriptedAttitude::SetStartRefused(QRotationSensor::type, rotationRefuses);

    SensorArray sensors;
    CoutCapture capture;
    QVERIFY(!sensors.Activate());
    QCOMPARE(QString::fromStdString(capture.Text()), output);

    QVERIFY(!sensors.active);
    // Both sensor objects exist even after a failed start; secondActivationRetriesAfterFailure
    // relies on this.
    QVERIFY(sensors.accelerometer);
    QVERIFY(sensors.rotationSensor);
    QCOMPARE(sensors.accelerometer->isActive(), accelerometerRuns);
    QVERIFY(!sensors.rotationSensor->isActive());

    // Five polls with changing scripted readings all leave the snapshot at zero, because an
    // inactive array copies nothing.
    for (int poll = 0; poll < 5; ++poll) {
        ScriptedAttitude::SetAcceleration(QVector3D(1.0f + poll, 2.0f, 3.0f));
        ScriptedAttitude::SetRotation(QVector3D(4.0f, 5.0f + poll, 6.0f));
        sensors.UpdateReadings();
        QCOMPARE(sensors.acceleration, QVector3D(0, 0, 0));
        QCOMPARE(sensors.rotation, QVector3D(0, 0, 0));
    }
}

void SensingTest::activationUsesTheDefaultBackEnds()
{
    SensorArray sensors;
    CoutCapture capture;
    QVERIFY(sensors.Activate());
    QVERIFY(capture.Text().empty());
    QVERIFY(sensors.active);
    QVERIFY(sensors.accelerometer->isActive());
    QVERIFY(sensors.rotationSensor->isActive());
    // Both sensors reach the scripted back end without being given its identifier.
    QCOMPARE(sensors.accelerometer->identifier(), QByteArray(ScriptedAttitude::identifier));
    QCOMPARE(sensors.rotationSensor->identifier(), QByteArray(ScriptedAttitude::identifier));
}

void SensingTest::snapshotHoldsUntilNextPoll()
{
    SensorArray sensors;
    QVERIFY(sensors.Activate());
    // Activation alone copies nothing: the snapshot stays at zero although init scripted non-zero
    // readings.
    QCOMPARE(sensors.acceleration, QVector3D(0, 0, 0));
    QCOMPARE(sensors.rotation, QVector3D(0, 0, 0));

    const QVector3D firstAcceleration(1.25f, -3.5f, 9.0f);
    const QVector3D firstRotation(12.0f, 100.0f, -45.0f);
    ScriptedAttitude::SetAcceleration(firstAcceleration);
    ScriptedAttitude::SetRotation(firstRotation);
    sensors.UpdateReadings();
    QCOMPARE(sensors.acceleration, firstAcceleration);
    QCOMPARE(sensors.rotation, firstRotation);

    const QVector3D secondAcceleration(-7.0f, 0.0f, 0.125f);
    const QVector3D secondRotation(-80.0f, -170.0f, 3.0f);
    ScriptedAttitude::SetAcceleration(secondAcceleration);
    ScriptedAttitude::SetRotation(secondRotation);
    // Changing the scripted values does not reach the fields until the next UpdateReadings.
    QCOMPARE(sensors.acceleration, firstAcceleration);
    QCOMPARE(sensors.rotation, firstRotation);

    sensors.UpdateReadings();
    QCOMPARE(sensors.acceleration, secondAcceleration);
    QCOMPARE(sensors.rotation, secondRotation);
}

void SensingTest::secondActivationReusesTheSensors()
{
    SensorArray sensors;
    QVERIFY(sensors.Activate());
    QAccelerometer* accelerometer = sensors.accelerometer;
    QRotationSensor* rotationSensor = sensors.rotationSensor;

    CoutCapture capture;
    QVERIFY(sensors.Activate());
    QVERIFY(capture.Text().empty());
    // The same objects come back: a second Activate neither replaces nor stops them, and it prints
    // nothing.
    QCOMPARE(sensors.accelerometer, accelerometer);
    QCOMPARE(sensors.rotationSensor, rotationSensor);
    QVERIFY(sensors.accelerometer->isActive());
    QVERIFY(sensors.rotationSensor->isActive());
}

void SensingTest::secondActivationRetriesAfterFailure()
{
    ScriptedAttitude::SetStartRefused(QRotationSensor::type, true);
    SensorArray sensors;
    {
        CoutCapture capture;
        QVERIFY(!sensors.Activate());
    }
    QRotationSensor* rotationSensor = sensors.rotationSensor;

    ScriptedAttitude::SetStartRefused(QRotationSensor::type, false);
    CoutCapture capture;
    QVERIFY(sensors.Activate());
    QVERIFY(capture.Text().empty());
    // The retry reuses the sensor created by the failed attempt and starts it this time.
    QCOMPARE(sensors.rotationSensor, rotationSensor);
    QVERIFY(sensors.active);

    sensors.UpdateReadings();
    // The retried rotation sensor now delivers the scripted rotation set in init.
    QCOMPARE(sensors.rotation, ScriptedAttitude::Rotation());
}

void SensingTest::inactiveArrayIgnoresPolls()
{
    SensorArray sensors;
    // Polling before any Activate creates no sensors and leaves both readings at zero.
    sensors.UpdateReadings();
    QVERIFY(!sensors.accelerometer);
    QVERIFY(!sensors.rotationSensor);
    QCOMPARE(sensors.acceleration, QVector3D(0, 0, 0));
    QCOMPARE(sensors.rotation, QVector3D(0, 0, 0));
}

QTEST_GUILESS_MAIN(SensingTest)
#include "tst_sensing.moc"
