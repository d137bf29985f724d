// The widgets that show a drawing surface's finished frame: one on OpenGL, one on plain QPainter.
#pragma once

#include <QImage>
#include <QOpenGLWidget>
#include <QWidget>

// Both views only copy the last presented frame to the screen; all drawing
// happens beforehand in the surface's back buffer. They let mouse events
// through to the panel below, which handles the zoom.
class TSurfaceView {
public:
    virtual ~TSurfaceView() = default;
    virtual QWidget* widget() = 0;
    // Shows this frame from the next repaint on; the image is shared, not copied.
    virtual void present(const QImage& frame) = 0;
};

class TRasterSurfaceView final : public QWidget, public TSurfaceView {
public:
    explicit TRasterSurfaceView(QWidget* parent);
    QWidget* widget() override { return this; }
    void present(const QImage& frame) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown;
};

// Only to be created after the OpenGL probe succeeded: Qt 6.4 crashes when a
// QOpenGLWidget is shown where no context can be made.
class TOpenGLSurfaceView final : public QOpenGLWidget, public TSurfaceView {
public:
    explicit TOpenGLSurfaceView(QWidget* parent);
    QWidget* widget() override { return this; }
    void present(const QImage& frame) override;

protected:
    void paintGL() override;

private:
    QImage shown;
};

// Paints the frame at 1:1 from the top-left corner; the rest of the widget white.
void paintsurfaceframe(QPaintDevice& device, const QImage& frame, const QRect& area);
