// TQtDraw - the drawing surface of a panel: QPainter into a back buffer, shown on OpenGL or a plain widget.
#pragma once

#include "engine/drawing_surface.h"

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class TSurfaceView;
class TQtDraw;

// How Initialize sets a surface up.
enum class TQtDrawMode {
    automatic, // OpenGL when the probe succeeds, otherwise a plain widget
    raster,    // always the plain widget
    fail,      // cannot be set up: Initialize returns false (for tests of that path)
};

// The canvas of a TQtDraw. Shapes are painted into the back buffer in call
// order; runs of lines are gathered and painted together, and Release (or any
// other operation) paints the gathered ones.
class TQtCanvas final : public TAdCanvas {
public:
    explicit TQtCanvas(TQtDraw& owner) : surface(owner) {}
    void SetPenColor(TAndorraColor colour) override;
    void SetBrushColor(TAndorraColor colour) override;
    TAndorraColor PenColor() const override { return pen; }
    TAndorraColor BrushColor() const override { return brush; }
    // Corners as the classic canvases take them: the pixels from (x1, y1) up to,
    // not including, (x2, y2), in either order; the pen outlines the border pixels.
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<std::pair<int, int>>& points) override;
    void MoveTo(int x, int y) override;
    // A one-pixel line in the pen colour; the end point is not drawn, so a
    // closed outline blends no pixel twice.
    void LineTo(int x, int y) override;
    void Release() override { flushlines(); }

    void flushlines();

private:
    TQtDraw& surface;
    TAndorraColor pen = Ad_ARGB(255, 0, 0, 0);
    TAndorraColor brush = Ad_ARGB(255, 255, 255, 255);
    int penx = 0;
    int peny = 0;
    std::vector<QLine> lines; // reused from frame to frame
    std::vector<QPoint> polygonpoints;
};

// A surface image: the bitmap's pixels converted once, drawn 1:1.
class TQtImage final : public TAdImage {
public:
    void LoadFromGraphic(const TAdBitmap& bitmap) override;
    void Restore() override {}
    // Only draws onto a TQtDraw; other surfaces are left untouched.
    void Draw(TAdDraw& surface, int x, int y, int pattern) override;
    int Width() const override { return texture.width(); }
    int Height() const override { return texture.height(); }

private:
    QImage texture;
};

class TQtDraw final : public TAdDraw {
public:
    // A surface bound to parent (the panel), whose whole area it covers once
    // initialised. The panel keeps receiving the mouse events.
    explicit TQtDraw(QWidget* parent, TQtDrawMode mode = defaultmode());
    ~TQtDraw() override;
    TQtDraw(const TQtDraw&) = delete;
    TQtDraw& operator=(const TQtDraw&) = delete;

    // True when the surface is ready; false when it can be set up neither on
    // OpenGL nor on a plain widget (or the panel is gone).
    bool Initialize() override;
    bool CanDraw() const override { return !viewwidget.isNull(); }
    void ClearSurface(std::uint32_t colour) override;
    void BeginScene() override;
    void EndScene() override;
    void Flip() override;
    void Restore() override;
    void Release() override;
    TAdCanvas& Canvas() override { return canvas; }
    std::unique_ptr<TAdImage> CreateImage() override;

    // The last presented frame, panel-sized (null before the first Flip).
    QImage frame() const { return front; }
    // True when the view runs on OpenGL.
    bool usesopengl() const { return opengl; }

    // Whether an OpenGL context can be made and made current here. The
    // "offscreen" and "minimal" platforms count as no OpenGL. Probed once.
    static bool openglavailable();

    // The mode of surfaces created without one; lets tests make every surface
    // of a window fail or avoid OpenGL.
    static TQtDrawMode defaultmode();
    static void setdefaultmode(TQtDrawMode mode);

    // The painter on the back buffer, or null when the surface cannot draw.
    // Lines still gathered by the canvas are not painted by this.
    QPainter* painter();
    // Paints an image 1:1 at (x, y), after the canvas's gathered lines.
    void drawimage(const QImage& image, int x, int y);

private:
    void endpainting();
    TSurfaceView* view() const;

    QPointer<QWidget> panel;
    TQtDrawMode drawmode;
    QPointer<QWidget> viewwidget; // a child of the panel, a TSurfaceView
    bool opengl = false;
    QImage back;
    QImage front;
    QPainter backpainter;
    TQtCanvas canvas{*this};
    std::unique_ptr<QObject> resizewatcher;
};
