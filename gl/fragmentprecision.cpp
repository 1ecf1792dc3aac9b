#include "gl/fragmentprecision.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

bool shl::fragment_has_highp()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || !context->isOpenGLES())
        return true;
    // OpenGL ES reports range and precision 0 for a precision it lacks.
    GLint range[2] = {0, 0};
    GLint precision = 0;
    context->functions()->glGetShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
    return precision > 0;
}
