// bench_fractals - time and memory of creating, refining and drawing the geometric fractals, level by level.
//
// Prints, per level: leaves, bytes per leaf (the fractal's own count and the heap's),
// the time of that level's refinement and of one full drawing onto a surface that
// only counts and onto a raster canvas that plots every line. The main window redraws
// its figure every second, so a drawing must stay well below 1000 ms.
#include "engine/drawing_surface.h"
#include "engine/raster_canvas.h"
#include "fractals/koch.h"
#include "fractals/sierpinski.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A surface whose canvas only counts what it is asked to draw.
class CountingSurface : public TAdDraw {
public:
    bool Initialize() override { return true; }
    bool CanDraw() const override { return true; }
    void ClearSurface(std::uint32_t) override {}
    void BeginScene() override {}
    void EndScene() override {}
    void Flip() override {}
    void Restore() override {}
    void Release() override {}
    TAdCanvas& Canvas() override { return canvas; }
    std::unique_ptr<TAdImage> CreateImage() override { return nullptr; }

    struct CountingCanvas : TAdCanvas {
        void SetPenColor(TAndorraColor) override {}
        void SetBrushColor(TAndorraColor) override {}
        TAndorraColor PenColor() const override { return {}; }
        TAndorraColor BrushColor() const override { return {}; }
        void Rectangle(int, int, int, int) override { ++shapes; }
        void Polygon(const std::vector<std::pair<int, int>>&) override { ++shapes; }
        void MoveTo(int x, int y) override { sum += x + y; }
        void LineTo(int x, int y) override { sum += x - y; ++shapes; }
        void Release() override {}
        std::int64_t shapes = 0;
        std::int64_t sum = 0;
    } canvas;
};

// A raster canvas over plain memory that plots every line (Bresenham, end point excluded).
class PixelCanvas : public TRasterCanvas {
public:
    PixelCanvas(int width, int height)
        : w(width), h(height), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFF)
    {
    }
    int width() const override { return w; }
    int height() const override { return h; }
    void setpixel(int x, int y, std::uint32_t colour) override
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = colour;
    }
    std::uint32_t getpixel(int x, int y) const override
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
    void setpencolor(std::uint32_t colour) override { pen = colour; }
    void moveto(int x, int y) override { px = x, py = y; }
    void lineto(int x, int y) override
    {
        const int dx = std::abs(x - px), sx = px < x ? 1 : -1;
        const int dy = -std::abs(y - py), sy = py < y ? 1 : -1;
        int err = dx + dy;
        while (px != x || py != y) {
            setpixel(px, py, pen);
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; px += sx; }
            if (e2 <= dx) { err += dx; py += sy; }
        }
    }

private:
    int w, h;
    std::vector<std::uint32_t> pixels;
    std::uint32_t pen = 0;
    int px = 0, py = 0;
};

using Clock = std::chrono::steady_clock;

double msecsince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::size_t heapbytes()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void run(const char* name, int levels, const std::function<std::unique_ptr<TFractal>()>& make)
{
    constexpr int width = 1250, height = 599;
    std::printf("\n%s (drawing area %d x %d)\n", name, width, height);
    std::printf("%5s %10s %12s %10s %10s %12s %12s %12s\n", "level", "leaves", "bytes", "B/leaf", "heap/leaf",
                "refine ms", "surface ms", "raster ms");
    PixelCanvas canvas(width, height);
    const std::size_t heapbefore = heapbytes();
    const auto createstart = Clock::now();
    std::unique_ptr<TFractal> fractal = make();
    const double createms = msecsince(createstart);
    for (int level = 0; level <= levels; ++level) {
        double refinems = createms;
        if (level > 0) {
            const auto start = Clock::now();
            fractal->iterate();
            refinems = msecsince(start);
        }
        const double leaves = fractal->getdata().substructures;
        const std::uint64_t bytes = fractal->memoryused();
        const double heap = static_cast<double>(heapbytes() - heapbefore);

        CountingSurface surface;
        auto start = Clock::now();
        fractal->draw(surface);
        const double surfacems = msecsince(start);
        canvas.setpencolor(0);
        start = Clock::now();
        fractal->drawonbmp(canvas);
        const double rasterms = msecsince(start);

        std::printf("%5d %10.0f %12llu %10.1f %10.1f %12.3f %12.3f %12.3f\n", level, leaves,
                    static_cast<unsigned long long>(bytes), static_cast<double>(bytes) / leaves, heap / leaves,
                    refinems, surfacems, rasterms);
    }
}

} // namespace

int main()
{
    std::printf("sizeof: TPointex %zu, TSTriangle %zu, TKochline %zu bytes\n", sizeof(TPointex), sizeof(TSTriangle),
                sizeof(TKochline));
    run("Sierpinski triangle", 12, [] { return std::make_unique<TSpierpTri>(1250, 599); });
    run("Koch curve", 10, [] { return std::make_unique<TKochCur>(1250, 599); });
    run("Koch snowflake", 10, [] { return std::make_unique<TKochSFlake>(1250, 599); });
    return 0;
}
