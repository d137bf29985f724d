// TBlaTable - runs of reference iterations that a point of a deep window can take as one step of second order.
#pragma once

#include "engine/deep/reference_orbit.h"
#include "engine/deep/split_real.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

// l iterations of the difference z from reference step m on, z <- z (2 Z + z) + dc,
// taken as the polynomial of their terms up to the second order,
// z <- A z + B dc + C z^2 + D z dc + E dc^2 (engine/deep/deep_zoom.md 4).
// A and B are kept as Linear (long double, or split into doubles: TSplitReal),
// the quadratic terms' coefficients as Quadratic (long double, or rounded to
// double, which the run's error bound allows for).
template <typename Linear, typename Quadratic>
struct TBlaStepOf {
    Linear ar, ai;    // A
    Linear br, bi;    // B
    Quadratic cr, ci; // C
    Quadratic dr, di; // D
    Quadratic er, ei; // E

    // z <- ((A + D dc) + C z) z + (B + E dc) dc
    void apply(long double& zr, long double& zi, long double dcr, long double dci) const
    {
        const long double Ar = ar, Ai = ai, Br = br, Bi = bi, Cr = cr, Ci = ci, Dr = dr, Di = di, Er = er, Ei = ei;
        const long double tr = (Ar + (Dr * dcr - Di * dci)) + (Cr * zr - Ci * zi);
        const long double ti = (Ai + (Dr * dci + Di * dcr)) + (Cr * zi + Ci * zr);
        const long double ur = Br + (Er * dcr - Ei * dci);
        const long double ui = Bi + (Er * dci + Ei * dcr);
        const long double nr = (tr * zr - ti * zi) + (ur * dcr - ui * dci);
        zi = (tr * zi + ti * zr) + (ur * dci + ui * dcr);
        zr = nr;
    }
};

using TBlaStep = TBlaStepOf<long double, long double>;
using TSplitBlaStep = TBlaStepOf<TSplitReal, double>;

// The runs grouped by the reference step they start from: those from step
// m = 1 + 2j, shortest first (2, 4, 8 ... steps, then a bridge to the next
// passage near 0 where the table has one), and the squared radius of
// each apart from the runs, so that a lookup reads the few radii of one start
// side by side (0: never valid). The radii of start j begin at starts[j] and
// end in a 0 of their own, which ends a lookup's climb; the run of radius i
// is runs[i - j].
template <typename Step, typename Radius>
struct TBlaLevels {
    std::vector<Step> runs;
    std::vector<std::int32_t> lengths; // each run's steps
    std::vector<Radius> radii;
    std::vector<std::size_t> starts{0};
    std::int64_t longeststeps = 0; // the steps of the longest run

    // The longest run from reference step m (m >= 1) valid for a z with
    // |z|^2 = zz and at most maxsteps (>= 1) long, with its length in steps
    // (2 or more); null when none is.
    const Step* longest(std::int64_t m, long double zz, std::int64_t maxsteps, std::int64_t& length) const
    {
        const auto from = static_cast<std::uint64_t>(m - 1);
        if (from % 2 != 0 || from / 2 + 1 >= starts.size())
            return nullptr;
        const std::size_t j = from / 2;
        const std::size_t first = starts[j];
        // A run's radius is at most that of the run before it from the same
        // step, which it continues: the valid runs are the shortest ones.
        std::size_t valid = 0;
        while (zz < radii[first + valid])
            ++valid;
        while (valid > 0 && lengths[first - j + valid - 1] > maxsteps)
            --valid;
        if (valid == 0)
            return nullptr;
        length = lengths[first - j + valid - 1];
        return &runs[first - j + valid - 1];
    }
};

using TExactBlaLevels = TBlaLevels<TBlaStep, long double>;
// A and B split, C, D and E rounded to doubles, squared radii rounded down to doubles.
using TSplitBlaLevels = TBlaLevels<TSplitBlaStep, double>;

// Runs of the reference orbit's steps in levels: level l holds the runs of
// 2^(l+1) steps that start at reference steps 1 + j 2^(l+1) and end at the
// orbit's last point at the latest. Each is two neighbours of the level below
// merged, level 0 two single steps (A = 2 Z_m, B = C = 1, D = E = 0: the step
// itself). Single steps are not kept: a point takes one step exactly at less
// cost. Bridges (bla_table.cpp) span the stretches between the reference's
// passages near 0. A run's radius bounds the |z| for which it stays within epsilon of
// its steps and never steps over an escape or a rebasing; the radii depend on
// the largest |dc| of the picture's points.
class TBlaTable {
public:
    // A run's error stays below this fraction of |A| |z| + |B| dcmax.
    static constexpr long double epsilon = 0x1p-56L;
    // The relative error of C, D and E rounded to doubles, which every run's
    // error bound includes.
    static constexpr long double rounding = 0x1p-53L;
    // A run keeps D and E as 0 when their terms stay within this fraction of
    // the linear ones (and its error bound within epsilon less it).
    static constexpr long double negligible = 0x1p-64L;

    TBlaTable() = default;
    // Merges each level's runs on up to `threads` threads (the calling one
    // among them); the table is the same for any count.
    TBlaTable(const TReferenceOrbit& orbit, long double dcmax, int threads = 1);

    // The runs with split coefficients, or null when one of them does not
    // fit (coefficients beyond the double's range, deep below 1e-300); the
    // runs as long doubles are then kept instead.
    const TSplitBlaLevels* split() const { return splitlevels.runs.empty() ? nullptr : &splitlevels; }
    const TExactBlaLevels* exact() const { return splitlevels.runs.empty() ? &exactlevels : nullptr; }

    // The longest run from reference step m (m >= 1) valid for a z with
    // |z|^2 = zz and at most maxsteps long, as long doubles, with its length
    // in steps; false when none is.
    bool longest(std::int64_t m, long double zz, std::int64_t maxsteps, std::int64_t& length, TBlaStep& run) const;

    // Levels of runs: the longest aligned runs are 2^levelcount() steps.
    std::int32_t levelcount() const { return levels; }
    // Bytes a table over an orbit of up to nitmax steps takes at most.
    static std::uint64_t bytes(std::int32_t nitmax);

private:
    // One of the two is filled: the split runs when every coefficient splits
    // exactly, else the long double ones.
    TExactBlaLevels exactlevels;
    TSplitBlaLevels splitlevels;
    std::int32_t levels = 0;
};
