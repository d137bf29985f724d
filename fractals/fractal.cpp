#include "fractals/fractal.h"

#include "fractals/fractal_store.h"

#include <stdexcept>
#include <unistd.h>

TFractal::TFractal() : budget(defaultmemorybudget()) {}

void TFractal::drawonbmp(TRasterCanvas&) {}

void TFractal::draw(TAdDraw&) {}

void TFractal::iterate()
{
    ++data.iterations;
}

std::uint64_t TFractal::defaultmemorybudget()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pagesize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pagesize <= 0)
        return std::uint64_t{1} << 30; // unknown: a modest gigabyte
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pagesize) / 4;
}

long double intpower(long double base, std::int32_t exponent)
{
    long double result = 1;
    long double square = base;
    while (exponent > 0) {
        if (exponent & 1)
            result *= square;
        exponent >>= 1;
        if (exponent > 0)
            square *= square;
    }
    return result;
}

void throwoutofmemory()
{
    throw std::runtime_error(notenoughmemorytext);
}
