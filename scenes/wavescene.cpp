/*
 * Draws a flat triangle grid on the y = 0 plane with a program compiled from two shader files,
 * passing a spring level in the data uniform. UpdateFromReadings drives the spring with the change
 * in y acceleration between kept readings. A steady tilt therefore lets it settle back to zero,
 * and only jolts set it swinging. Paint does nothing until HeavyLoad has built the grid and linked
 * the program.
 */
#include "scenes/wavescene.h"

#include "gl/shaderloader.h"
#include "sensing/sensorarray.h"

#include <QGLShader>

#include <cmath>

#include <iostream>

namespace {

const float gridStep = 0.512f;
const int cellsPerRow = 25;
const float gridLeft = -17.0f;
const float gridRight = 17.0f;
const float gridNear = -6.2f;
const float springStiffness = 50.0f;
const float dampingPerStep = 0.95f;
const float longestStep = 0.1f;

}

WaveScene::WaveScene()
    : vertexAttr(-1)
    , normalAttr(-1)
    , matrixUniform(-1)
    , dataUniform(-1)
    , level(0)
    , velocity(0)
    , loaded(false)
{
}

void WaveScene::BuildGrid()
{
    const QVector3D normal(0.2f, 0.8f, 0.1f);
    vertices.clear();
    normals.clear();
    // The corners are accumulated in float, step by step, so the far rows and
    // cells carry the rounding of every step before them.
    float x = gridLeft;
    // Columns are emitted while their start is below 17: 67 columns, the last ending near 17.304.
    // Each has 25 cells running from z -6.2 to about 6.6.
    for (;;) {
        const float nextX = x + gridStep;
        float z = gridNear;
        for (int cell = 0; cell < cellsPerRow; ++cell) {
            // One triangle per cell: its corner and the neighbours along x and z, all sharing one
            // normal.
            vertices.append(QVector3D(x, 0.0f, z));
            vertices.append(QVector3D(nextX, 0.0f, z));
            vertices.append(QVector3D(x, 0.0f, z + gridStep));
            normals.append(normal);
            normals.append(normal);
            normals.append(normal);
            z += gridStep;
        }
        if (!(nextX < gridRight))
            break;
        x = nextX;
    }
}

bool WaveScene::HeavyLoad(std::string const& vertexPath, std::string const& fragmentPath)
{
    BuildGrid();

    // Both shaders are children of the scene, which deletes them with itself, so the early returns
    // need no cleanup.
    QGLShader* vertexShader = new QGLShader(QGLShader::Vertex, this);
    const std::string vertexSource = shl::load_text(vertexPath);
    if (!vertexShader->compileSourceCode(vertexSource.c_str())) {
        // What is printed is the loaded source, not the compiler's log.
        std::cout << "vs: " << vertexSource << "\n" << std::flush;
        return false;
    }

    QGLShader* fragmentShader = new QGLShader(QGLShader::Fragment, this);
    const std::string fragmentSource = shl::load_text(fragmentPath);
    if (!fragmentShader->compileSourceCode(fragmentSource.c_str())) {
        std::cout << "fs: " << fragmentSource << "\n" << std::flush;
        return false;
    }

    program.addShader(vertexShader);
    program.addShader(fragmentShader);
    // An unlinked program does not bind, and drawing then would run with
    // whatever program GL had bound last.
    if (!program.link())
        return false;

    vertexAttr = program.attributeLocation("vertex");
    normalAttr = program.attributeLocation("normal");
    matrixUniform = program.uniformLocation("matrix");
    dataUniform = program.uniformLocation("data");
    // Set last, so Paint only draws once the program has linked and the locations have been looked
    // up.
    loaded = true;
    return true;
}

void WaveScene::UpdateFromReadings(SensorArray const& sensors, float dt)
{
    const QVector3D acceleration = sensors.acceleration;
    // lastAcceleration starts at zero, so the first kept reading kicks the spring with its whole y
    // value.
    const float change = acceleration.y() - lastAcceleration.y();
    // A long frame counts as 0.1 s, so a stall cannot throw the spring far in one step.
    const float step = dt > longestStep ? longestStep : dt;
    // From rest with a change of 1 and dt 0.02: velocity is (0 + 50 × 1 × 0.02) × 0.95 = 0.95, and
    // level becomes 0.02 × 0.95 = 0.019.
    const float nextVelocity = (velocity + springStiffness * (change - level) * step) * dampingPerStep;
    const float nextLevel = level + step * nextVelocity;
    // One non-finite value would stay in the spring for the rest of the run:
    // a step that produces one is dropped, reading included, and the swing
    // keeps its last state.
    if (!std::isfinite(nextVelocity) || !std::isfinite(nextLevel))
        return;
    lastAcceleration = acceleration;
    velocity = nextVelocity;
    level = nextLevel;
}

void WaveScene::Update()
{
}

void WaveScene::Paint(QMatrix4x4 const& matrix, float dataX) const
{
    if (!loaded)
        return;
    program.bind();
    program.setUniformValue(matrixUniform, matrix);
    program.setUniformValue(dataUniform, QVector4D(dataX, level, 0.0f, 0.0f));
    program.enableAttributeArray(normalAttr);
    program.enableAttributeArray(vertexAttr);
    program.setAttributeArray(vertexAttr, vertices.constData());
    program.setAttributeArray(normalAttr, normals.constData());
    glDrawArrays(GL_TRIANGLES, 0, vertices.size());
    program.disableAttributeArray(normalAttr);
    program.disableAttributeArray(vertexAttr);
    program.release();
}
