// TMMPunkte / TMandelBrotM - the grid of points over a view window, its calculation and drawing.
#pragma once

#include "colour/colour_options.h"
#include "engine/counter.h"
#include "engine/drawing_surface.h"
#include "engine/mandelbrot_point.h"
#include "engine/raster_canvas.h"
#include "fractals/pointex.h"

#include <cstdint>
#include <memory>
#include <vector>

// The grid data that the workers read and write. Column 0 is the left edge,
// row 0 the top row; c of a point is derived from the corner and the steps.
class TMMPunkte {
public:
    explicit TMMPunkte(TCounter& ncounter) : counter(&ncounter) {}

    std::int32_t columns() const;
    std::int32_t rows() const;
    // The point at column i, row k, with the state its calculation left.
    TMandelBrotP point(std::int32_t i, std::int32_t k) const;

    TCounter* counter;
    std::int32_t nitmax = 0;

    // Grid layout (set by setdim); implementation detail of the engine.
    // ... (engine fills in the storage)
};

class TMandelBrotM : public TMMPunkte {
public:
    explicit TMandelBrotM(TCounter& ncounter);
    ~TMandelBrotM();

    void setoptions(const RColorOptions& noptions);
    // Throws std::out_of_range for a negative size and leaves an empty grid.
    void setdim(std::int32_t width, std::int32_t height, const TPointex& p1, const TPointex& p2);
    std::int32_t numberofparts() const;
    // Calculates every point on worker threads; returns when all are done.
    void iterate(std::int32_t n);
    TCounter& getcounter() { return *counter; }

    // Mode 1: target is a TRasterCanvas; mode 2: a TAdDraw. A wrong target kind
    // throws std::bad_cast before anything is drawn.
    void draw(TDrawTarget& ncanvas, std::int32_t ndid);
    void drawfromto(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TDrawTarget& ncanvas,
                    std::int32_t ndid);
    void drawmonocore(TDrawTarget& ncanvas, std::int32_t ndid);
    void drawmulti(TAdDraw& addraw);

    // Bytes a grid of width x height needs, to refuse a picture before allocating it.
    static std::uint64_t gridbytes(std::int64_t width, std::int64_t height);

    const std::int32_t w = 128;
    std::int32_t cpucount;
    bool bitdrawn = false;
};

std::int32_t GetCPUCount();
