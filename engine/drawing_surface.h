// TAdDraw and friends - the 2-D drawing surface of a window, with strip bitmaps and images.
#pragma once

#include "engine/draw_target.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A surface colour: bytes r, g, b, a in this memory order; alpha 255 is opaque.
struct TAndorraColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const TAndorraColor&, const TAndorraColor&) = default;
};

inline TAndorraColor Ad_ARGB(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return TAndorraColor{r, g, b, a};
}

// A strip bitmap: width x height 32-bit pixels, row after row, in plain memory.
// A pixel holds the bytes blue, green, red, alpha in memory (0xAARRGGBB as a value).
class TAdBitmap {
public:
    // Room for width x height pixels; the contents are undefined until written.
    void ReserveMemory(int width, int height);
    // Positions outside the bitmap are ignored.
    void SetPixel(int x, int y, std::uint32_t value)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = value;
    }
    std::uint32_t GetPixel(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
    int Width() const { return w; }
    int Height() const { return h; }
    const std::uint32_t* Data() const { return pixels.data(); }
    std::uint32_t* Data() { return pixels.data(); }

private:
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> pixels;
};

class TAdDraw;

// A surface image: made from a strip bitmap, drawn 1:1 at a position.
class TAdImage {
public:
    virtual ~TAdImage() = default;
    // The image's texture takes the bitmap's size and pixels.
    virtual void LoadFromGraphic(const TAdBitmap& bitmap) = 0;
    // Rebuilds the drawing data from the texture; needed before the first Draw.
    virtual void Restore() = 0;
    // The whole image, 1:1, top-left corner at (x, y); pattern 0 is the only one used.
    virtual void Draw(TAdDraw& surface, int x, int y, int pattern) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// The surface's canvas: shapes in the pen and brush colours, alpha honoured.
class TAdCanvas {
public:
    virtual ~TAdCanvas() = default;
    virtual void SetPenColor(TAndorraColor colour) = 0;
    virtual void SetBrushColor(TAndorraColor colour) = 0;
    virtual TAndorraColor PenColor() const = 0;
    virtual TAndorraColor BrushColor() const = 0;
    // Filled with the brush, outlined with the pen.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    // Filled with the brush colour.
    virtual void Polygon(const std::vector<std::pair<int, int>>& points) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Draws the shapes queued since the last Release.
    virtual void Release() = 0;
};

class TAdDraw : public TDrawTarget {
public:
    virtual bool Initialize() = 0;
    // True while the surface is initialised and a frame may be drawn.
    virtual bool CanDraw() const = 0;
    // Fills the whole surface; the colour is a raster colour (red in the low byte).
    virtual void ClearSurface(std::uint32_t colour) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    // The finished frame becomes visible.
    virtual void Flip() = 0;
    // An initialised surface is set up again for its panel's new size; an uninitialised one is left alone.
    virtual void Restore() = 0;
    virtual void Release() = 0;
    virtual TAdCanvas& Canvas() = 0;
    virtual std::unique_ptr<TAdImage> CreateImage() = 0;
};
