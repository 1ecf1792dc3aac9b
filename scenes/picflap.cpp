#include "scenes/picflap.h"

#include "gl/fragmentprecision.h"
#include "gl/programbuilder.h"

#include <QMatrix4x4>
#include <QVector4D>

#include <cmath>

namespace {

// One (s, t) pair per corner, in the order of the corner list: s runs along x,
// t along y, so the picture fills the square exactly.
const GLfloat quadTexCoords[] = {
    0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f,
};

const char* const vertexShaderSource
    = "attribute highp vec4 vertex;\n"
      "attribute highp vec4 texCoord;\n"
      "attribute mediump vec3 normal;\n"
      "uniform mediump mat4 matrix;\n"
      "uniform mediump vec4 data;\n"
      "varying highp vec4 texc;\n"
      "void main(void)\n"
      "{\n"
      "    gl_Position = matrix * vertex;\n"
      "    texc = texCoord;\n"
      "}\n";

const char* const fragmentShaderSource
    = "varying highp vec4 texc;\n"
      "uniform mediump vec4 data;\n"
      "uniform sampler2D tex;\n"
      "void main(void)\n"
      "{\n"
      "  highp vec3 color = texture2D(tex, texc.st).rgb;\n"
      "  mediump float noise = sin(texc.s*(320.0+data.x*5009.0) * texc.t*(data.x * 4107.0) + data.y);\n"
      "  mediump vec3 ncolor = vec3(noise,noise*0.9,noise*0.8);\n"
      "  ncolor = clamp(ncolor, 0.0, 1.0);\n"
      "  gl_FragColor = vec4(data.x*ncolor + (1.0-data.x)*color, 1.0);\n"
      "}\n";

// For a GPU without highp in fragment shaders, where the noise's argument
// (up to 1.55e7) overflows half precision and s and t carry 11 bits. In turns
// the argument is s * t * P with P = (320 + 5009 x) * 4107 x / (2 pi). The
// shader cuts s into three base-32 digits and a rest, s = a/32 + b/32^2 +
// c/32^3 + e/32^3, and t alike. A pair of digits p, q of places i, j adds p q
// P / 32^(i+j+2) turns, and as p q is whole only the fractional part W of
// P / 32^(i+j+2) counts: the CPU hands W over as two base-32 digits g1, g2
// and the rest, and p q g1 / 32 and p q g2 / 32^2 are taken modulo 1 with
// whole numbers below 2^10, exact in half precision. The rests e add e t P /
// 32^3 and e' s' P / 32^3 (s' the digits of s), below 107 turns. Every value
// stays below 1024 and every fractional part is taken of a value below 32:
// the sine of exactly the original argument, modulo 2 pi.
const char* const fragmentShaderSourceWithoutHighp
    = "varying mediump vec4 texc;\n"
      "uniform mediump vec4 data;\n"
      "uniform mediump vec3 noiseTurns[5];\n"
      "uniform mediump float noiseTurnsPerRest;\n"
      "uniform sampler2D tex;\n"
      "mediump vec3 digits(mediump float v)\n"
      "{\n"
      "  mediump float first = floor(v*32.0);\n"
      "  mediump float below = v*32.0 - first;\n"
      "  mediump float second = floor(below*32.0);\n"
      "  below = below*32.0 - second;\n"
      "  return vec3(first, second, floor(below*32.0));\n"
      "}\n"
      "mediump float turns(mediump float p, mediump float q, mediump vec3 w)\n"
      "{\n"
      "  return fract(mod(p*mod(q*w.x, 32.0), 32.0)/32.0 + fract(p*(q*w.y/1024.0)) + p*q*w.z);\n"
      "}\n"
      "void main(void)\n"
      "{\n"
      "  mediump vec3 color = texture2D(tex, texc.st).rgb;\n"
      "  mediump vec3 s = digits(texc.s);\n"
      "  mediump vec3 t = digits(texc.t);\n"
      "  mediump float sGrid = dot(s, vec3(1.0/32.0, 1.0/1024.0, 1.0/32768.0));\n"
      "  mediump float tGrid = dot(t, vec3(1.0/32.0, 1.0/1024.0, 1.0/32768.0));\n"
      "  mediump float sRest = (texc.s - sGrid)*32768.0;\n"
      "  mediump float tRest = (texc.t - tGrid)*32768.0;\n"
      "  mediump float phase = turns(s.x, t.x, noiseTurns[0])\n"
      "      + fract(turns(s.x, t.y, noiseTurns[1]) + turns(s.y, t.x, noiseTurns[1]))\n"
      "      + fract(turns(s.x, t.z, noiseTurns[2]) + turns(s.y, t.y, noiseTurns[2]) + turns(s.z, t.x, "
      "noiseTurns[2]))\n"
      "      + fract(turns(s.y, t.z, noiseTurns[3]) + turns(s.z, t.y, noiseTurns[3]))\n"
      "      + turns(s.z, t.z, noiseTurns[4])\n"
      "      + fract(sRest*texc.t*noiseTurnsPerRest) + fract(tRest*sGrid*noiseTurnsPerRest);\n"
      "  mediump float noise = sin(6.2831853*fract(phase) + data.y);\n"
      "  mediump vec3 ncolor = vec3(noise,noise*0.9,noise*0.8);\n"
      "  ncolor = clamp(ncolor, 0.0, 1.0);\n"
      "  gl_FragColor = vec4(data.x*ncolor + (1.0-data.x)*color, 1.0);\n"
      "}\n";

// The noise's turns per unit of s * t: (320 + 5009 x) * 4107 x / (2 pi).
double NoiseTurnsPerUnit(float noiseMix)
{
    const double mix = noiseMix;
    return (320.0 + 5009.0 * mix) * (4107.0 * mix) / (2.0 * M_PI);
}

// The fractional part of turns as the shader without highp takes it: two
// base-32 digits, whole numbers, and the rest below 1/1024.
QVector3D FractionDigits(double turns)
{
    const double fraction = turns - std::floor(turns);
    const double first = std::floor(fraction * 32.0);
    const double second = std::floor(fraction * 1024.0 - first * 32.0);
    return QVector3D(float(first), float(second), float(fraction - first / 32.0 - second / 1024.0));
}

} // namespace

PicFlap::PicFlap()
    : vertexAttr(-1)
    , normalAttr(-1)
    , texCoordAttr(-1)
    , matrixUniform(-1)
    , texUniform(-1)
    , dataUniform(-1)
    , noiseTurnsUniform(-1)
    , noiseTurnsPerRestUniform(-1)
{
}

const char* PicFlap::VertexShaderSource()
{
    return vertexShaderSource;
}

const char* PicFlap::FragmentShaderSource(bool fragmentHasHighp)
{
    return fragmentHasHighp ? fragmentShaderSource : fragmentShaderSourceWithoutHighp;
}

void PicFlap::HeavyLoad()
{
    HeavyLoad(shl::fragment_has_highp());
}

void PicFlap::HeavyLoad(bool fragmentHasHighp)
{
    // A second load would append a second square and a second pair of
    // shaders, and a program with two main functions does not link.
    if (!vertices.isEmpty())
        return;

    vertices << QVector3D(-1.0f, -1.0f, 0.1f) << QVector3D(-1.0f, 1.0f, 0.1f) << QVector3D(1.0f, -1.0f, 0.1f)
             << QVector3D(1.0f, 1.0f, 0.1f);
    normals.fill(QVector3D(0.0f, 1.0f, 0.0f), vertices.size());

    shl::build_program(program, this, vertexShaderSource, FragmentShaderSource(fragmentHasHighp));

    vertexAttr = program.attributeLocation("vertex");
    normalAttr = program.attributeLocation("normal");
    texCoordAttr = program.attributeLocation("texCoord");
    matrixUniform = program.uniformLocation("matrix");
    texUniform = program.uniformLocation("tex");
    dataUniform = program.uniformLocation("data");
    noiseTurnsUniform = program.uniformLocation("noiseTurns");
    noiseTurnsPerRestUniform = program.uniformLocation("noiseTurnsPerRest");
}

void PicFlap::Update()
{
}

void PicFlap::Paint(unsigned int texture, float scale, float angle, float noiseMix, float dataW,
                    float noisePhase, float dataZ) const
{
    // Without a linked program there is nothing to draw with, and before
    // HeavyLoad the corner arrays are empty: the draw would read past them.
    if (!program.isLinked())
        return;

    program.bind();

    QMatrix4x4 matrix;
    matrix.scale(scale, scale);
    matrix.rotate(angle, 0.0f, 0.0f, 1.0f);
    program.setUniformValue(matrixUniform, matrix);

    program.enableAttributeArray(vertexAttr);
    program.enableAttributeArray(normalAttr);
    program.enableAttributeArray(texCoordAttr);

    glBindTexture(GL_TEXTURE_2D, texture);

    program.setAttributeArray(vertexAttr, vertices.constData());
    program.setAttributeArray(texCoordAttr, quadTexCoords, 2);
    program.setAttributeArray(normalAttr, normals.constData());
    program.setUniformValue(texUniform, 0);
    program.setUniformValue(dataUniform, QVector4D(noiseMix, noisePhase, dataZ, dataW));
    // Only the shader for GPUs without fragment highp takes the noise's
    // frequency reduced here, where double precision holds it.
    if (noiseTurnsUniform != -1) {
        const double turnsPerUnit = NoiseTurnsPerUnit(noiseMix);
        QVector3D turnsPerDigitPair[5];
        for (int places = 0; places < 5; ++places)
            turnsPerDigitPair[places] = FractionDigits(turnsPerUnit / std::pow(32.0, places + 2));
        program.setUniformValueArray(noiseTurnsUniform, turnsPerDigitPair, 5);
        program.setUniformValue(noiseTurnsPerRestUniform, float(turnsPerUnit / 32768.0));
    }

    glDrawArrays(GL_TRIANGLE_STRIP, 0, vertices.size());

    program.disableAttributeArray(vertexAttr);
    program.disableAttributeArray(normalAttr);
    program.disableAttributeArray(texCoordAttr);

    program.release();
}
