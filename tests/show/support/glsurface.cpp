/*
 * Owns an offscreen GL target. The widget's context is made current before the depth-backed frame
 * buffer is created and again before it is destroyed, and Render draws into that buffer and reads
 * it back.
 */
#include "support/glsurface.h"

#include <cstdlib>

GlSurface::GlSurface(int width, int height)
    : width(width)
    , height(height)
{
    widget.resize(width, height);
    widget.makeCurrent();
    frameBuffer = std::make_unique<QGLFramebufferObject>(width, height, QGLFramebufferObject::Depth);
}

GlSurface::~GlSurface()
{
    widget.makeCurrent();
    frameBuffer.reset();
}

QImage GlSurface::Render(const std::function<void()>& draw)
{
    widget.makeCurrent();
    frameBuffer->bind();
    glViewport(0, 0, width, height);
    // Depth testing and culling are off, so every draw reaches the image whatever its depth or
    // winding.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    glFinish();
    frameBuffer->release();
    return frameBuffer->toImage().convertToFormat(QImage::Format_RGB32);
}

int ColourDistance(QRgb a, QRgb b)
{
    const int red = std::abs(qRed(a) - qRed(b));
    const int green = std::abs(qGreen(a) - qGreen(b));
    const int blue = std::abs(qBlue(a) - qBlue(b));
    // For example, (10, 200, 30) against (20, 190, 35) gives max(10, 10, 5) = 10.
    return std::max(red, std::max(green, blue));
}
