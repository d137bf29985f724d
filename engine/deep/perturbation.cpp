#include "engine/deep/perturbation.h"

#include "engine/fast_escape.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// A point escapes once its squared modulus is at least escapelimit, just above
// 4. That takes an 80-bit load; 4 itself fits a float, which loads in one
// operation, and is passed only by escaping points, so the loop compares with
// 4 first.
constexpr float escapefloor = 4;

// One point, step by step or (with levels of runs) by the table's runs where
// they hold: returns false when cancelled before it ended. Point is the
// orbit's point type, Levels the table's form, or void to go step by step.
template <typename Point, typename Levels>
bool perturbedpoint(const Point* Z, std::int64_t last, const Levels* levels, long double dcr, long double dci,
                    std::int32_t nitmax, TPointState& out, const TCancelFlag* cancel)
{
    constexpr bool withruns = !std::is_void_v<Levels>;
    long double zr = 0;
    long double zi = 0;
    long double zz = 0; // |z|^2
    std::int64_t m = 0;
    std::int64_t n = 0;
    // A pass is one step or one run: the cancel flag is read every so many passes.
    std::int64_t untilcheck = cancelcheckinterval;
    while (n < nitmax) {
        if (--untilcheck == 0) {
            if (cancel && cancel->requested())
                return false;
            untilcheck = cancelcheckinterval;
        }
        std::int64_t length = 1;
        const auto* run = [&] {
            if constexpr (withruns)
                return m > 0 ? levels->longest(m, zz, nitmax - n, length) : nullptr;
            else
                return static_cast<const TBlaStep*>(nullptr);
        }();
        if (run) {
            run->apply(zr, zi, dcr, dci);
        } else {
            // z (2 Z + z) + dc
            const long double ar = 2 * static_cast<long double>(Z[m].re) + zr;
            const long double ai = 2 * static_cast<long double>(Z[m].im) + zi;
            const long double nr = (zr * ar - zi * ai) + dcr;
            zi = (zr * ai + zi * ar) + dci;
            zr = nr;
        }
        m += length;
        n += length;
        const long double fr = static_cast<long double>(Z[m].re) + zr;
        const long double fi = static_cast<long double>(Z[m].im) + zi;
        const long double s = fr * fr + fi * fi;
        if (s > escapefloor && s >= escapelimit) {
            out.set(static_cast<std::int32_t>(n), true, std::sqrt(s));
            return true;
        }
        zz = zr * zr + zi * zi;
        if (s < zz || m == last) {
            zr = fr;
            zi = fi;
            zz = s;
            m = 0;
        }
    }
    out.set(std::max(nitmax, 0), false, 0);
    return true;
}

template <typename Point, typename Levels>
bool column(const Point* Z, std::int64_t last, const Levels* levels, long double dcr, const long double* dci,
            std::int32_t count, std::int32_t nitmax, TPointState* out, const TCancelFlag* cancel)
{
    for (std::int32_t k = 0; k < count; ++k) {
        if (cancel && cancel->requested())
            return false;
        if (!perturbedpoint(Z, last, levels, dcr, dci[k], nitmax, out[k], cancel))
            return false;
    }
    return true;
}

// The column with the orbit in the form given, by the table's runs in the
// form it keeps them, or step by step without one.
template <typename Point>
bool columnof(const Point* Z, std::int64_t last, const TBlaTable* table, long double dcr, const long double* dci,
              std::int32_t count, std::int32_t nitmax, TPointState* out, const TCancelFlag* cancel)
{
    if (!table)
        return column(Z, last, static_cast<const void*>(nullptr), dcr, dci, count, nitmax, out, cancel);
    if (const TSplitBlaLevels* split = table->split())
        return column(Z, last, split, dcr, dci, count, nitmax, out, cancel);
    return column(Z, last, table->exact(), dcr, dci, count, nitmax, out, cancel);
}

} // namespace

bool perturbedcolumn(const TReferenceOrbit& orbit, const TBlaTable* table, long double dcr, const long double* dci,
                     std::int32_t count, std::int32_t nitmax, TPointState* out, const TCancelFlag* cancel)
{
    // An orbit without a step (cancelled while it was computed) carries no point.
    if (nitmax > 0 && orbit.last() < 1)
        return false;
    if (const TSplitOrbitPoint* split = orbit.splitdata())
        return columnof(split, orbit.last(), table, dcr, dci, count, nitmax, out, cancel);
    return columnof(orbit.data(), orbit.last(), table, dcr, dci, count, nitmax, out, cancel);
}
