#include "engine/mandelbrot_point.h"

#include "colour/colour_choice.h"
#include "engine/escape_iteration.h"

#include <cmath>

void TMandelBrotP::create(long double ncreal, long double ncimag)
{
    creal = ncreal;
    cimag = ncimag;
    zreal = 0;
    zimag = 0;
    divergating = false;
    nit = 0;
    nitmax = 0;
    abs = 0;
}

void TMandelBrotP::iterate(std::int32_t n)
{
    nitmax = n;
    mandelbrotsteps(zreal, zimag, creal, cimag, nitmax, nit, abs, divergating);
}

std::uint32_t TMandelBrotP::getcolor() const { return getcolor(getcoloroptions()); }
TAndorraColor TMandelBrotP::getadcolor() const { return getadcolor(getcoloroptions()); }
TAndorraColor TMandelBrotP::getadcolorbgr() const { return getadcolorbgr(getcoloroptions()); }

std::uint32_t TMandelBrotP::getcolor(const RColorOptions& o) const { return pointcolor(nit, divergating, abs, o); }
TAndorraColor TMandelBrotP::getadcolor(const RColorOptions& o) const { return pointadcolor(nit, divergating, abs, o); }
TAndorraColor TMandelBrotP::getadcolorbgr(const RColorOptions& o) const
{
    return pointadcolorbgr(nit, divergating, abs, o);
}

namespace {

std::uint32_t rastercolor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return r + 256u * g + 65536u * b;
}

// Channels scaled by a quantity: (multiplier x quantity) x channel, each
// rounded and cut to its low byte, so they wrap instead of saturating.
std::uint32_t scaledcolor(long double quantity, const RColorOptions& o)
{
    return rastercolor(lowbyte((o.rmul * quantity) * o.r), lowbyte((o.gmul * quantity) * o.g),
                       lowbyte((o.bmul * quantity) * o.b));
}

// The smoothed iteration count, rounded, taken modulo 255.
double smoothedcount(std::int32_t nit, long double abs)
{
    return static_cast<double>(smoothedround(nit, abs) % 255);
}

std::uint32_t ribbonentry(std::int32_t nit, const RColorOptions& o)
{
    // nit of an escaped point is at least 1; the modulo stays in range for any value.
    const std::int32_t index = (nit % 360 + 360) % 360;
    return static_cast<std::uint32_t>(o.ribbon.ribbon[static_cast<std::size_t>(index)]);
}

} // namespace

std::int64_t smoothedroundexact(std::int32_t nit, long double abs)
{
    const long double l = std::log10(abs) / std::log10(2.0L);
    const long double nu = nit - std::log2(l);
    return roundtoint64(nu);
}

std::int64_t smoothedround(std::int32_t nit, long double abs)
{
    // In double the estimate of nu is off from the 80-bit value by less than
    // 2e-7 (half a unit of 2^31 in double, plus the logarithms' errors); away
    // from a half-integer by more than that, both round to the same integer.
    const double a = static_cast<double>(abs);
    if (std::isfinite(a) && a > 2) {
        const double nu = nit - std::log2(std::log2(a));
        if (std::fabs(nu - std::floor(nu) - 0.5) > 1e-5)
            return std::llrint(nu);
    }
    return smoothedroundexact(nit, abs);
}

std::uint32_t pointcolor(std::int32_t nit, bool divergating, long double abs, const RColorOptions& o)
{
    if (!divergating)
        return 0;
    if (o.useabs)
        return scaledcolor(abs, o);
    return scaledcolor(smoothedcount(nit, abs), o);
}

TAndorraColor pointadcolor(std::int32_t nit, bool divergating, long double abs, const RColorOptions& o)
{
    if (!divergating)
        return Ad_ARGB(255, 0, 0, 0);
    const std::uint32_t c = o.useabs ? scaledcolor(abs, o) : ribbonentry(nit, o);
    return Ad_ARGB(255, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TAndorraColor pointadcolorbgr(std::int32_t nit, bool divergating, long double abs, const RColorOptions& o)
{
    const TAndorraColor c = pointadcolor(nit, divergating, abs, o);
    return Ad_ARGB(c.a, c.b, c.g, c.r);
}
