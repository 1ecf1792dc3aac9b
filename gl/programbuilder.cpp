/*
 * The shaders are parented to owner, so they last as long as it does. program only has them added,
 * and the link result is returned.
 */
#include "gl/programbuilder.h"

#include <QGLShader>
#include <QGLShaderProgram>

bool shl::build_program(QGLShaderProgram& program, QObject* owner, const char* vertexSource,
                        const char* fragmentSource)
{
    auto* vertexShader = new QGLShader(QGLShader::Vertex, owner);
    vertexShader->compileSourceCode(vertexSource);
    auto* fragmentShader = new QGLShader(QGLShader::Fragment, owner);
    fragmentShader->compileSourceCode(fragmentSource);
    program.addShader(vertexShader);
    program.addShader(fragmentShader);
    return program.link();
}
