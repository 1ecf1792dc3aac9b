#ifndef PICFLAP_H
#define PICFLAP_H

#include <QGLShaderProgram>
#include <QObject>
#include <QVector3D>
#include <QVector>

// The full-screen picture square, blended in its fragment shader with a
// sine-noise pattern.
class PicFlap : public QObject
{
    Q_OBJECT
public:
    PicFlap();

    // The shader program's sources, as compiled by HeavyLoad: the fragment
    // shader for a context with or without highp in fragment shaders.
    static const char* VertexShaderSource();
    static const char* FragmentShaderSource(bool fragmentHasHighp);

    // Builds the square and its program with the fragment shader the current
    // context can compile, or with the one asked for.
    void HeavyLoad();
    void HeavyLoad(bool fragmentHasHighp);
    void Update();
    void Paint(unsigned int texture, float scale, float angle, float noiseMix, float dataW, float noisePhase,
               float dataZ) const;

    const QVector<QVector3D>& Vertices() const { return vertices; }
    const QVector<QVector3D>& Normals() const { return normals; }
    int NormalAttr() const { return normalAttr; }

private:
    mutable QGLShaderProgram program;
    int vertexAttr;
    int normalAttr;
    int texCoordAttr;
    int matrixUniform;
    int texUniform;
    int dataUniform;
    int noiseTurnsUniform;
    int noiseTurnsPerRestUniform;
    QVector<QVector3D> vertices;
    QVector<QVector3D> normals;
};

#endif
