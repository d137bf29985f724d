#include "engine/deep/reference_orbit.h"

#include "engine/fast_escape.h"

#include <algorithm>
#include <cmath>

bool TReferenceOrbit::compute(const TDeepReal& cre, const TDeepReal& cim, std::int32_t nitmax, long bits,
                              const TCancelFlag* cancel)
{
    points.clear();
    split.clear();
    quiet.clear();
    escapes = false;
    points.reserve(static_cast<std::size_t>(std::max(nitmax, 0)) + 1);
    points.push_back({0, 0});
    const mpfr_prec_t p = static_cast<mpfr_prec_t>(std::max<long>(bits, 64));
    mpfr_t zr, zi, zr2, zi2, t;
    for (mpfr_ptr x : {zr, zi, zr2, zi2, t})
        mpfr_init2(x, p);
    mpfr_set_zero(zr, 1);
    mpfr_set_zero(zi, 1);
    mpfr_set_zero(zr2, 1);
    mpfr_set_zero(zi2, 1);
    bool complete = true;
    for (std::int32_t n = 0; n < nitmax; ++n) {
        if (cancel && n % cancelcheckinterval == 0 && cancel->requested()) {
            complete = false;
            break;
        }
        // zi = 2 zr zi + ci; zr = zr^2 - zi^2 + cr, from the squares of the last step.
        mpfr_mul(t, zr, zi, MPFR_RNDN);
        mpfr_mul_2ui(t, t, 1, MPFR_RNDN);
        mpfr_add(zi, t, cim.get(), MPFR_RNDN);
        mpfr_sub(t, zr2, zi2, MPFR_RNDN);
        mpfr_add(zr, t, cre.get(), MPFR_RNDN);
        mpfr_sqr(zr2, zr, MPFR_RNDN);
        mpfr_sqr(zi2, zi, MPFR_RNDN);
        points.push_back({mpfr_get_ld(zr, MPFR_RNDN), mpfr_get_ld(zi, MPFR_RNDN)});
        mpfr_add(t, zr2, zi2, MPFR_RNDN);
        if (mpfr_cmp_ui(t, 4) > 0) {
            escapes = true;
            break;
        }
    }
    for (mpfr_ptr x : {zr, zi, zr2, zi2, t})
        mpfr_clear(x);
    splitpoints();
    return complete;
}

namespace {

// |z| <= r (1 - 2^-10) with r = min(|Z| / 2, 2 - |Z|) gives |Z + z| <= |Z| + |z|
// below 2 and |Z + z| >= |Z| - |z| at least (1 + 2^-9) |z|: margins far above
// the rounding of the squared moduli the kernels compare (a few units of
// 2^-64), as long as 2 - |Z| is not itself that small.
double quietbound(const TOrbitPoint& p)
{
    const long double modulus = std::sqrt(p.re * p.re + p.im * p.im);
    const long double r = std::min(modulus / 2, 2 - modulus) * (1 - 0x1p-10L);
    return r > 0x1p-40L ? doubleatmost(r * r) : 0;
}

} // namespace

void TReferenceOrbit::splitpoints()
{
    const bool exact = std::all_of(points.begin(), points.end(), [](const TOrbitPoint& p) {
        return TSplitReal::exact(p.re) && TSplitReal::exact(p.im) && TSplitReal::exact(2 * p.re) &&
               TSplitReal::exact(2 * p.im);
    });
    if (!exact)
        return;
    split.reserve(points.size());
    quiet.reserve(points.size());
    for (const TOrbitPoint& p : points) {
        split.push_back({TSplitReal(p.re), TSplitReal(p.im), TSplitReal(2 * p.re), TSplitReal(2 * p.im)});
        quiet.push_back(quietbound(p));
    }
}

std::uint64_t TReferenceOrbit::bytes(std::int32_t nitmax)
{
    return (static_cast<std::uint64_t>(std::max(nitmax, 0)) + 1) *
           (sizeof(TOrbitPoint) + sizeof(TSplitOrbitPoint) + sizeof(double));
}
