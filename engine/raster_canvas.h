// TRasterCanvas - the canvas of an ordinary bitmap: pixels, a pen, move-to/line-to.
#pragma once

#include "engine/draw_target.h"

#include <cstdint>

// Colours are raster colours: red in bits 0-7, green 8-15, blue 16-23, 0 above.
class TRasterCanvas : public TDrawTarget {
public:
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Positions outside the canvas are ignored.
    virtual void setpixel(int x, int y, std::uint32_t colour) = 0;
    virtual std::uint32_t getpixel(int x, int y) const = 0;
    virtual void setpencolor(std::uint32_t colour) = 0;
    virtual void moveto(int x, int y) = 0;
    // Draws from the pen position to (x, y) in the pen colour and moves the pen there.
    virtual void lineto(int x, int y) = 0;
};
