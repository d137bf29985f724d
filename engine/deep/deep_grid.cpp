#include "engine/deep/deep_grid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// dc rounded to a double where a double keeps 53 bits of it (the kernels then
// multiply by it straight from memory), else to long double. 53 bits place a
// point within 2^-53 of its distance from the reference: some 2^-45 of a
// pixel in a picture 256 pixels from the reference to its edge.
long double rounded(const TDeepReal& dc)
{
    const long double x = dc.toLongDouble();
    const long double size = std::fabs(x);
    return size >= DBL_MIN && size <= DBL_MAX ? static_cast<double>(x) : x;
}

} // namespace

TDeepGrid::TDeepGrid(const TDeepPlacement& nplacement)
    : place(nplacement), refre(place.creal(place.width() / 2)), refim(place.cimag(place.height() / 2))
{
    dcr.reserve(static_cast<std::size_t>(place.width()));
    for (std::int32_t i = 0; i < place.width(); ++i)
        dcr.push_back(rounded(place.creal(i) - refre));
    dci.reserve(static_cast<std::size_t>(place.height()));
    for (std::int32_t k = 0; k < place.height(); ++k)
        dci.push_back(rounded(place.cimag(k) - refim));
    long double re = 0, im = 0;
    for (const long double d : dcr)
        re = std::max(re, std::fabs(d));
    for (const long double d : dci)
        im = std::max(im, std::fabs(d));
    // Rounded up a little: the tables built from it then hold for every point.
    largestdc = std::sqrt(re * re + im * im) * (1 + 0x1p-32L);
}
