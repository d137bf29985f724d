// TMemoryCanvas - a raster canvas in plain memory that also records its line operations.
#pragma once

#include "engine/raster_canvas.h"

#include <cstdint>
#include <vector>

class TMemoryCanvas : public TRasterCanvas {
public:
    struct Line {
        int x1, y1, x2, y2;
        std::uint32_t colour;
        friend bool operator==(const Line&, const Line&) = default;
    };

    TMemoryCanvas(int width, int height, std::uint32_t background = 0xFFFFFF);

    int width() const override { return w; }
    int height() const override { return h; }
    void setpixel(int x, int y, std::uint32_t colour) override;
    std::uint32_t getpixel(int x, int y) const override;
    void setpencolor(std::uint32_t colour) override { pen = colour; }
    void moveto(int x, int y) override;
    // Records the line and plots it (Bresenham, end point excluded).
    void lineto(int x, int y) override;

    std::vector<Line> lines;
    std::int64_t pixelwrites = 0;

private:
    int w;
    int h;
    std::vector<std::uint32_t> pixels;
    std::uint32_t pen = 0;
    int penx = 0;
    int peny = 0;
};
