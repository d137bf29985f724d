#include "engine/deep/bla_table.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <thread>
#include <type_traits>

namespace {

long double modulus(long double re, long double im)
{
    return std::sqrt(re * re + im * im);
}

// The error bounds measure a point by u = |z| + kappa dcmax. They bound each
// term r^i d^j (r = |z|, d = |dc| <= dcmax) by u^(i+j) / kappa^j, which is
// tight where |z| is about kappa dcmax; runs end where |z| is far above
// dcmax, and kappa = 2^8 gave the fewest passes in the seahorse valley (2^5
// to 2^12 within 1 %, 2^0 9 % more).
constexpr long double kappa = 0x1p8L;

// A run while the table is built: its polynomial, the radius R and the error
// coefficient e: for |z| <= R and |dc| <= dcmax, the run's steps and its
// polynomial differ by at most e (|z| + kappa dcmax)^3. Radius 0: never valid.
struct TRun {
    TBlaStep step;
    long double radius;
    long double error;
    bool linear = false; // kept with D = E = 0 (keepslinear)
};

// The step from reference step m to m + 1, z (2 Z_m + z) + dc, is its own
// polynomial (error 0). Its radius keeps the result |z'| <= |A| |z| + |z|^2 +
// dcmax at most K = min(2 - |Z_{m+1}|, |Z_{m+1}|) / 2: the point's value
// Z_{m+1} + z' then lies within 2 - K of 0 and at least as far from 0 as z',
// so a run never steps over an escape or a rebasing.
TRun singlestep(const TOrbitPoint& Z, const TOrbitPoint& next, long double dcmax)
{
    TRun run{{2 * Z.re, 2 * Z.im, 1, 0, 1, 0, 0, 0, 0, 0}, 0, 0};
    const long double a = modulus(run.step.ar, run.step.ai);
    const long double to = modulus(next.re, next.im);
    const long double room = std::min(2 - to, to) / 2 - dcmax;
    // The positive root of R^2 + a R = room, in the form without cancellation.
    if (room > 0)
        run.radius = 2 * room / (a + std::sqrt(a * a + 4 * room));
    return run;
}

// y after x, truncated after the second order.
TBlaStep composed(const TBlaStep& x, const TBlaStep& y)
{
    auto mul = [](long double pr, long double pi, long double qr, long double qi, long double& rr, long double& ri) {
        rr = pr * qr - pi * qi;
        ri = pr * qi + pi * qr;
    };
    TBlaStep z;
    long double tr, ti, ur, ui, vr, vi;
    // A = Ay Ax
    mul(y.ar, y.ai, x.ar, x.ai, z.ar, z.ai);
    // B = Ay Bx + By
    mul(y.ar, y.ai, x.br, x.bi, tr, ti);
    z.br = tr + y.br;
    z.bi = ti + y.bi;
    // C = Ay Cx + Cy Ax^2
    mul(y.ar, y.ai, x.cr, x.ci, tr, ti);
    mul(x.ar, x.ai, x.ar, x.ai, ur, ui);
    mul(y.cr, y.ci, ur, ui, vr, vi);
    z.cr = tr + vr;
    z.ci = ti + vi;
    // D = Ay Dx + 2 Cy Ax Bx + Dy Ax
    mul(y.ar, y.ai, x.dr, x.di, tr, ti);
    mul(x.ar, x.ai, x.br, x.bi, ur, ui);
    mul(y.cr, y.ci, ur, ui, vr, vi);
    z.dr = tr + 2 * vr;
    z.di = ti + 2 * vi;
    mul(y.dr, y.di, x.ar, x.ai, tr, ti);
    z.dr += tr;
    z.di += ti;
    // E = Ay Ex + Cy Bx^2 + Dy Bx + Ey
    mul(y.ar, y.ai, x.er, x.ei, tr, ti);
    mul(x.br, x.bi, x.br, x.bi, ur, ui);
    mul(y.cr, y.ci, ur, ui, vr, vi);
    z.er = tr + vr + y.er;
    z.ei = ti + vi + y.ei;
    mul(y.dr, y.di, x.br, x.bi, tr, ti);
    z.er += tr;
    z.ei += ti;
    return z;
}

// The moduli of a run's coefficients.
struct TSizes {
    long double a, b, c, d, e;
    explicit TSizes(const TBlaStep& s)
        : a(modulus(s.ar, s.ai)), b(modulus(s.br, s.bi)), c(modulus(s.cr, s.ci)), d(modulus(s.dr, s.di)),
          e(modulus(s.er, s.ei))
    {
    }
};

// Whether the run keeps D and E as 0: when |D| dcmax and |E| dcmax are within
// TBlaTable::negligible of |A| and |B|, the terms D z dc and E dc^2 stay
// within that fraction of the linear terms A z + B dc, a unit in the last
// place of a long double, and a kernel skips six products and their sums.
// The run's error bound then leaves that fraction of epsilon to them.
bool keepslinear(const TSizes& s, long double dcmax)
{
    return s.d * dcmax <= TBlaTable::negligible * s.a && s.e * dcmax <= TBlaTable::negligible * s.b;
}

// Whether y after x holds for |z| <= R, and its error coefficient then
// (engine/deep/deep_zoom.md 4 derives each term). With S = kappa dcmax and
// u <= U = R + S: x's steps end at most Mx from 0, which y must take (Mx <=
// R_y); y's own error there is at most e_y (c u)^3, x's error e_x u^3 is
// carried through y's polynomial by at most G, and the terms of order 3 and 4
// that the truncation drops add the rest. The error e u^3, and the run's own
// C, D and E rounded to doubles (at most rounding q u^2), must then stay
// within epsilon (|A| |z| + |B| dcmax) for every |z| <= R (less what D and E
// may add when the run keeps them as 0): both are convex in |z| over that
// linear bound, so checking |z| = 0 and |z| = R suffices.
bool holds(const TRun& x, const TSizes& sx, const TRun& y, const TSizes& sy, const TSizes& s, long double dcmax,
           long double R, long double& error)
{
    const long double S = kappa * dcmax;
    const long double U = R + S;
    const long double q = sx.c + sx.d / kappa + sx.e / (kappa * kappa);
    const long double mx =
        sx.a * R + sx.b * dcmax + sx.c * R * R + sx.d * R * dcmax + sx.e * dcmax * dcmax + x.error * U * U * U;
    if (!(mx <= y.radius))
        return false;
    const long double c = std::max(sx.a, sx.b / kappa + 1) + q * U + x.error * U * U;
    const long double G = sy.a + 2 * sy.c * mx + sy.d * dcmax;
    const long double dropped = sy.c * (2 * std::max(sx.a, sx.b / kappa) * q + q * q * U) + sy.d * q / kappa;
    error = y.error * c * c * c + G * x.error + dropped;
    const long double rounded = TBlaTable::rounding * (s.c + s.d / kappa + s.e / (kappa * kappa));
    const long double within = keepslinear(s, dcmax) ? TBlaTable::epsilon - TBlaTable::negligible : TBlaTable::epsilon;
    return (error * U + rounded) * U * U <= within * (s.a * R + s.b * dcmax) &&
           (error * S + rounded) * S * S <= within * s.b * dcmax;
}

// y after x: the composed polynomial and the largest radius (within x's) for
// which it holds.
TRun merged(const TRun& x, const TRun& y, long double dcmax)
{
    TRun run{composed(x.step, y.step), 0, 0};
    const TSizes sx(x.step), sy(y.step), s(run.step);
    run.linear = keepslinear(s, dcmax);
    long double error = 0;
    // Nothing finite to hold (an overflowing coefficient), or not even for z = 0.
    if (!(x.radius > 0 && y.radius > 0 && std::isfinite(s.a + s.b + s.c + s.d + s.e)) ||
        !holds(x, sx, y, sy, s, dcmax, 0, error))
        return run;
    run.error = error;
    if (holds(x, sx, y, sy, s, dcmax, x.radius, error)) {
        run.radius = x.radius;
        run.error = error;
        return run;
    }
    // Both conditions grow with R: bisect U = R + S geometrically between a U
    // that holds and one that does not, to within 2^-8.
    const long double S = kappa * dcmax;
    long double low = S, high = x.radius + S;
    for (int i = 0; i < 64 && high > low * (1 + 0x1p-8L); ++i) {
        const long double mid = std::sqrt(low * high);
        if (holds(x, sx, y, sy, s, dcmax, mid - S, error)) {
            low = mid;
            run.error = error;
        } else {
            high = mid;
        }
    }
    run.radius = low - S;
    return run;
}

// The run as the kernels take it: D and E as 0 where it keeps linear in dc.
TBlaStep stored(const TRun& run)
{
    TBlaStep kept = run.step;
    if (run.linear)
        kept.dr = kept.di = kept.er = kept.ei = 0;
    return kept;
}

template <typename Step>
Step convert(const TBlaStep& s);

template <>
TBlaStep convert<TBlaStep>(const TBlaStep& s)
{
    return s;
}

template <>
TSplitBlaStep convert<TSplitBlaStep>(const TBlaStep& s)
{
    return {TSplitReal(s.ar),
            TSplitReal(s.ai),
            TSplitReal(s.br),
            TSplitReal(s.bi),
            static_cast<double>(s.cr),
            static_cast<double>(s.ci),
            static_cast<double>(s.dr),
            static_cast<double>(s.di),
            static_cast<double>(s.er),
            static_cast<double>(s.ei)};
}

// Whether x rounds to a normal double or 0: within `rounding` of itself.
bool roundsrelatively(long double x)
{
    const long double a = std::fabs(x);
    return a == 0 || (a >= DBL_MIN && a <= DBL_MAX);
}

// Whether the run has a split form: A and B split exactly, C, D and E round
// to doubles within `rounding`.
bool splits(const TBlaStep& s)
{
    return TSplitReal::exact(s.ar) && TSplitReal::exact(s.ai) && TSplitReal::exact(s.br) &&
           TSplitReal::exact(s.bi) && roundsrelatively(s.cr) && roundsrelatively(s.ci) &&
           roundsrelatively(s.dr) && roundsrelatively(s.di) && roundsrelatively(s.er) && roundsrelatively(s.ei);
}

// Where the reference passes near 0, a run across the passage holds only for
// a |z| far below that of the runs beside it, and a point takes those steps
// exactly; between two such barriers it would take runs of falling lengths
// up to the next one (an odd step is seldom aligned for a long run) and of
// rising lengths from the last. A bridge is one run across that stretch: from
// the start after a barrier's two steps to the next barrier, the runs a
// point would take there merged in turn, kept for stretches of at least
// bridgesteps. Barrier j: the run of two steps from 1 + 2j holds only up to
// 2^-8 of the radius of a neighbour's.
constexpr std::size_t bridgesteps = 64;

struct TBridge {
    std::size_t start; // j: from step 1 + 2j
    TRun run;
    std::int64_t steps;
};

std::vector<TBridge> bridges(const std::vector<std::vector<TRun>>& levels, long double dcmax)
{
    std::vector<TBridge> found;
    if (levels.empty())
        return found;
    const std::vector<TRun>& twos = levels[0];
    const auto barrier = [&](std::size_t j) {
        const long double beside =
            std::max(j > 0 ? twos[j - 1].radius : 0.0L, j + 1 < twos.size() ? twos[j + 1].radius : 0.0L);
        return twos[j].radius <= 0x1p-8L * beside;
    };
    std::size_t after = 0; // the start after the last barrier
    bool seen = false;
    for (std::size_t j = 0; j < twos.size(); ++j) {
        if (!barrier(j))
            continue;
        if (seen && j > after) {
            // The runs a point takes from `after` up to j: at each start the
            // longest that the table holds there and that ends by j.
            TRun run{};
            int pieces = 0;
            for (std::size_t at = after; at < j && (pieces == 0 || run.radius > 0); ++pieces) {
                std::size_t l = 0;
                while (l + 1 < levels.size() && at % (std::size_t{2} << l) == 0 && at + (std::size_t{2} << l) <= j &&
                       (at >> (l + 1)) < levels[l + 1].size())
                    ++l;
                const TRun& piece = levels[l][at >> l];
                run = pieces == 0 ? piece : merged(run, piece, dcmax);
                at += std::size_t{1} << l;
            }
            if (pieces > 2 && run.radius > 0 && 2 * (j - after) >= bridgesteps)
                found.push_back({after, run, 2 * static_cast<std::int64_t>(j - after)});
        }
        seen = true;
        after = j + 1;
    }
    return found;
}

// Level-major runs regrouped by the step they start from, shortest first, in
// the form Step with radii as Radius: from step 1 + 2j start the runs of
// 2^(l+1) steps for every l with j a multiple of 2^l, while the level has one
// there, then a bridge from there if it is longer than all of them and holds
// no further than the longest (the climb's order); the radii of each start
// end in a 0.
template <typename Step, typename Radius>
TBlaLevels<Step, Radius> bystart(const std::vector<std::vector<TRun>>& levels, const std::vector<TBridge>& across)
{
    TBlaLevels<Step, Radius> grouped;
    const auto keep = [&](const TRun& run, std::int64_t steps) {
        grouped.runs.push_back(convert<Step>(stored(run)));
        grouped.lengths.push_back(static_cast<std::int32_t>(steps));
        grouped.longeststeps = std::max(grouped.longeststeps, steps);
        // A squared radius never above its value: a run is never taken beyond its radius.
        const long double squared = run.radius * run.radius;
        if constexpr (std::is_same_v<Radius, double>)
            grouped.radii.push_back(doubleatmost(squared));
        else
            grouped.radii.push_back(squared);
    };
    auto bridge = across.begin();
    const std::size_t starts = levels.empty() ? 0 : levels[0].size();
    for (std::size_t j = 0; j < starts; ++j) {
        const TRun* top = nullptr;
        std::int64_t topsteps = 0;
        for (std::size_t l = 0; l < levels.size() && j % (std::size_t{1} << l) == 0; ++l) {
            const std::size_t at = j >> l;
            if (at >= levels[l].size())
                break;
            top = &levels[l][at];
            topsteps = std::int64_t{2} << l;
            keep(*top, topsteps);
        }
        if (bridge != across.end() && bridge->start == j) {
            if (top && bridge->steps > topsteps && bridge->run.radius <= top->radius)
                keep(bridge->run, bridge->steps);
            ++bridge;
        }
        grouped.radii.push_back(0);
        grouped.starts.push_back(grouped.radii.size());
    }
    return grouped;
}

} // namespace

TBlaTable::TBlaTable(const TReferenceOrbit& orbit, long double dcmax, int threads)
{
    const TOrbitPoint* Z = orbit.data();
    // Level by level, as they are merged.
    std::vector<std::vector<TRun>> built;
    std::vector<TRun> singles;
    // Step 0 (Z_0 = 0) is z^2 + dc: runs start at step 1, where A z is the main term.
    for (std::int64_t m = 1; m < orbit.last(); ++m)
        singles.push_back(singlestep(Z[m], Z[m + 1], dcmax));
    for (const std::vector<TRun>* below = &singles;;) {
        std::vector<TRun> next(below->size() / 2);
        // Neighbours 2j and 2j + 1 of the level below make run j of this one.
        // A merge's cost varies along the orbit (how far its radius is
        // bisected), so the threads take blocks of them in turn until none is
        // left rather than a fixed share each.
        constexpr std::size_t block = 256;
        std::atomic<std::size_t> taken{0};
        const auto merge = [&] {
            for (std::size_t from; (from = taken.fetch_add(block)) < next.size();)
                for (std::size_t j = from; j < std::min(from + block, next.size()); ++j)
                    next[j] = merged((*below)[2 * j], (*below)[2 * j + 1], dcmax);
        };
        const std::size_t parts = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1,
                                                          std::max<std::size_t>(next.size() / 1024, 1));
        std::vector<std::thread> helpers;
        for (std::size_t t = 1; t < parts; ++t)
            helpers.emplace_back(merge);
        merge();
        for (std::thread& helper : helpers)
            helper.join();
        // Above a level where no run is valid, none is (radii only shrink).
        if (std::none_of(next.begin(), next.end(), [](const TRun& run) { return run.radius > 0; }))
            break;
        built.push_back(std::move(next));
        below = &built.back();
        // The single steps are not kept (one is taken exactly at less cost).
        singles = {};
    }
    levels = static_cast<std::int32_t>(built.size());
    const std::vector<TBridge> across = bridges(built, dcmax);
    const bool split = std::all_of(built.begin(), built.end(),
                                   [](const std::vector<TRun>& runs) {
                                       return std::all_of(runs.begin(), runs.end(),
                                                          [](const TRun& run) { return splits(run.step); });
                                   }) &&
                       std::all_of(across.begin(), across.end(), [](const TBridge& b) { return splits(b.run.step); });
    if (split)
        splitlevels = bystart<TSplitBlaStep, double>(built, across);
    else
        exactlevels = bystart<TBlaStep, long double>(built, across);
}

bool TBlaTable::longest(std::int64_t m, long double zz, std::int64_t maxsteps, std::int64_t& length,
                        TBlaStep& run) const
{
    if (const TSplitBlaStep* s = splitlevels.runs.empty() ? nullptr : splitlevels.longest(m, zz, maxsteps, length)) {
        run = {s->ar, s->ai, s->br, s->bi, s->cr, s->ci, s->dr, s->di, s->er, s->ei};
        return true;
    }
    if (const TBlaStep* s = exactlevels.runs.empty() ? nullptr : exactlevels.longest(m, zz, maxsteps, length)) {
        run = *s;
        return true;
    }
    return false;
}

std::uint64_t TBlaTable::bytes(std::int32_t nitmax)
{
    // At most nitmax / 2 runs of two steps, half as many on each level above,
    // each with its squared radius and length; while the table is made, every
    // run is held twice: as merged (with its radius and error) and grouped by
    // its start, where each of the nitmax / 2 starts closes its radii with a
    // 0. Bridges cross at least bridgesteps steps each, and are held so too.
    const std::uint64_t steps = static_cast<std::uint64_t>(std::max(nitmax, 0)) + 1;
    const std::uint64_t run = sizeof(TBlaStep) + sizeof(long double) + sizeof(std::int32_t);
    return steps * (run + sizeof(TRun) + sizeof(long double) / 2) + (steps / bridgesteps + 1) * (run + sizeof(TBridge));
}
