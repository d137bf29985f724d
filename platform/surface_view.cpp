#include "platform/surface_view.h"

#include <QPainter>

void paintsurfaceframe(QPaintDevice& device, const QImage& frame, const QRect& area)
{
    QPainter painter(&device);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area, Qt::white);
    if (!frame.isNull())
        painter.drawImage(QPoint(0, 0), frame);
}

TRasterSurfaceView::TRasterSurfaceView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRasterSurfaceView::present(const QImage& frame)
{
    shown = frame;
    update();
}

void TRasterSurfaceView::paintEvent(QPaintEvent*)
{
    paintsurfaceframe(*this, shown, rect());
}

TOpenGLSurfaceView::TOpenGLSurfaceView(QWidget* parent) : QOpenGLWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TOpenGLSurfaceView::present(const QImage& frame)
{
    shown = frame;
    update();
}

void TOpenGLSurfaceView::paintGL()
{
    paintsurfaceframe(*this, shown, rect());
}
