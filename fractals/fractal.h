// RFractalData, TFractal and TFractalPart - the shared model of the refinable geometric fractals.
#pragma once

#include "engine/drawing_surface.h"
#include "engine/raster_canvas.h"

#include <cstdint>

struct RFractalData {
    std::int32_t iterations = 0;
    double dimension = 0;
    double substructures = 0;
    double perimeter = 0;
    double area = 0;
    double calctime = 0;
    bool aop = false;
};

class TFractal {
public:
    virtual ~TFractal() = default;
    // Outlines/lines on a bitmap canvas with its current pen.
    virtual void drawonbmp(TRasterCanvas& canvas);
    // The figure on the surface's canvas; the caller brackets the scene and sets the colours.
    virtual void draw(TAdDraw& addraw);
    // One refinement. Throws std::runtime_error("Not enough memory for another iteration")
    // and changes nothing when the next level would not fit in memory.
    virtual void iterate();
    RFractalData getdata() const { return data; }

protected:
    RFractalData data;
};

class TFractalPart {
public:
    bool isiterated() const { return iterated; }

protected:
    bool iterated = false;
};
