// Prints how long the Qt drawing surface takes for the main window's two heaviest redraws.
#include "platform/qt_draw.h"

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double milliseconds(auto start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The 10 strip images of a 1250 x 599 Mandelbrot picture, placed edge to edge.
void mandelbrotframe(TQtDraw& surface, const std::vector<std::unique_ptr<TAdImage>>& images)
{
    surface.ClearSurface(0xFFFFFF);
    surface.BeginScene();
    for (std::size_t i = 0; i < images.size(); ++i)
        images[i]->Draw(surface, static_cast<int>(i) * 128, 0, 0);
    surface.Canvas().Release();
    surface.EndScene();
    surface.Flip();
}

// 196608 segments, as many as a Koch snowflake after 8 iterations.
void linesframe(TQtDraw& surface)
{
    surface.ClearSurface(0xFFFFFF);
    surface.BeginScene();
    TAdCanvas& canvas = surface.Canvas();
    canvas.SetPenColor(Ad_ARGB(255, 0, 0, 0));
    const int segments = 196608;
    for (int i = 0; i < segments; ++i) {
        const double a = 2 * M_PI * i / segments, b = 2 * M_PI * (i + 1) / segments;
        canvas.MoveTo(625 + static_cast<int>(280 * std::cos(a)), 300 + static_cast<int>(280 * std::sin(a)));
        canvas.LineTo(625 + static_cast<int>(280 * std::cos(b)), 300 + static_cast<int>(280 * std::sin(b)));
    }
    canvas.Release();
    surface.EndScene();
    surface.Flip();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget panel;
    panel.resize(1250, 599);
    panel.show();
    TQtDraw surface(&panel);
    if (!surface.Initialize())
        return 1;
    std::printf("surface on %s\n", surface.usesopengl() ? "OpenGL" : "a plain widget");

    auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<TAdImage>> images;
    for (int i = 0; i < 10; ++i) {
        TAdBitmap bitmap;
        bitmap.ReserveMemory(i < 9 ? 128 : 98, 599);
        for (int y = 0; y < 599; ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                bitmap.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 2 + y * 512));
        images.push_back(surface.CreateImage());
        images.back()->LoadFromGraphic(bitmap);
        images.back()->Restore();
    }
    std::printf("10 strip images built and loaded: %.2f ms\n", milliseconds(start));

    const int frames = 20;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        mandelbrotframe(surface, images);
    std::printf("Mandelbrot redraw (10 images, 1250 x 599): %.2f ms per frame\n", milliseconds(start) / frames);

    start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        linesframe(surface);
    std::printf("196608 lines: %.2f ms per frame\n", milliseconds(start) / frames);
    return 0;
}
