/*
 * Unregisters each of the three back ends from both the accelerometer and the rotation sensor
 * type, so that the next installation starts without any of them.
 */
#include "support/sensorbackends.h"

#include "platform/sensors/iio/iioaccelerometerbackend.h"
#include "platform/sensors/pointer/pointerattitudebackend.h"
#include "platform/sensors/scripted/scriptedattitude.h"

#include <QAccelerometer>
#include <QRotationSensor>
#include <QSensorManager>

void ForgetOurSensorBackEnds()
{
    for (const QByteArray type : {QAccelerometer::type, QRotationSensor::type}) {
        for (const char* identifier : {ScriptedAttitude::identifier, IioAccelerometerBackend::identifier,
                                       PointerAttitudeBackend::identifier}) {
            // The check comes first, so pairs that are not registered are simply passed over.
            if (QSensorManager::isBackendRegistered(type, identifier))
                QSensorManager::unregisterBackend(type, identifier);
        }
    }
}
