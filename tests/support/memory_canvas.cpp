#include "support/memory_canvas.h"

#include <cstdlib>

TMemoryCanvas::TMemoryCanvas(int width, int height, std::uint32_t background)
    : w(width), h(height), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background)
{
}

void TMemoryCanvas::setpixel(int x, int y, std::uint32_t colour)
{
    ++pixelwrites;
    if (x >= 0 && y >= 0 && x < w && y < h)
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = colour;
}

std::uint32_t TMemoryCanvas::getpixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
}

void TMemoryCanvas::moveto(int x, int y)
{
    penx = x;
    peny = y;
}

void TMemoryCanvas::lineto(int x, int y)
{
    lines.push_back({penx, peny, x, y, pen});
    int x0 = penx, y0 = peny;
    const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
    const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h)
            pixels[static_cast<std::size_t>(y0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x0)] = pen;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
    penx = x;
    peny = y;
}
