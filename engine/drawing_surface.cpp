#include "engine/drawing_surface.h"

#include <stdexcept>

void TAdBitmap::ReserveMemory(int width, int height)
{
    if (width < 0 || height < 0)
        throw std::out_of_range("bitmap size must not be negative");
    w = width;
    h = height;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
}
