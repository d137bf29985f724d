// perturbedpoint - one point of a deep window iterated as a difference from the reference orbit (perturbation.h).
#pragma once

#include "engine/cancel_flag.h"
#include "engine/deep/bla_table.h"
#include "engine/deep/reference_orbit.h"
#include "engine/fast_escape.h"
#include "engine/point_state.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

// A point escapes once its squared modulus is at least escapelimit, just above
// 4. That takes an 80-bit load; 4 itself fits a float, which loads in one
// operation, and is passed only by escaping points, so the kernels compare
// with 4 first.
inline constexpr float escapefloor = 4;

// One point, step by step or (with levels of runs) by the table's runs where
// they hold, in C++ for every form of the orbit and the table: returns false
// when cancelled before it ended. Point is the orbit's point type, Levels the
// table's form, or void to go step by step.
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
            m += length;
            n += length;
            // A run never ends in an escape or a rebasing (its last step's
            // radius keeps the point's value within 2 and farther from 0 than
            // z: engine/deep/deep_zoom.md 4), so only the orbit's end is left
            // to look at.
            if (m != last) {
                zz = zr * zr + zi * zi;
                continue;
            }
        } else {
            // z (2 Z + z) + dc
            const long double ar = 2 * static_cast<long double>(Z[m].re) + zr;
            const long double ai = 2 * static_cast<long double>(Z[m].im) + zi;
            const long double nr = (zr * ar - zi * ai) + dcr;
            zi = (zr * ai + zi * ar) + dci;
            zr = nr;
            m += length;
            n += length;
        }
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

// The same passes in hand-written x87 assembly (engine/deep/perturbed_point.S)
// for the split forms, where the orbit and the table split exactly and dc is
// a double (as the deep grid rounds it where it can): z, |z|^2 and every
// temporary stay in the x87 registers, which the compiler's code spills to
// memory (an 80-bit store and load each) inside a run. Every
// operation is the C++ kernel's, on the same operands, in the same order, and
// the only ones left out are escape and rebasing tests that the orbit's quiet
// bound shows could not pass: the results are the same bits.
struct TPerturbedState {
    long double zr, zi, zz; // in and out
    long double s;          // out: the squared modulus at escape
    long double escapeat;   // in: escapelimit
    std::int64_t m, n;      // in and out
    std::int64_t nitmax, last;
    const TSplitOrbitPoint* Z;
    double dcr, dci; // dc, which the kernels take only when it is a double exactly
    // The table (TBlaLevels): starts has runstarts + 1 entries, each run a
    // length (lengths); no table: 0.
    const std::size_t* starts;
    std::int64_t runstarts;
    const double* radii;
    const TSplitBlaStep* runs;
    // The orbit's quietdata(): after a step to m with |z|^2 below quiet[m]
    // the escape and rebasing tests are not needed (they would not pass).
    const double* quiet;
    // The table's longest run, in steps: only points within as many steps of
    // nitmax have fewer steps left than a run may take.
    std::int64_t longest;
    const std::int32_t* lengths; // each run's steps
};
static_assert(sizeof(TPerturbedState) == 192 && sizeof(long double) == 16 && sizeof(TSplitReal) == 16 &&
                  sizeof(TSplitOrbitPoint) == 64 && sizeof(TSplitBlaStep) == 112 &&
                  offsetof(TPerturbedState, m) == 80 && offsetof(TPerturbedState, Z) == 112 &&
                  offsetof(TPerturbedState, dcr) == 120 && offsetof(TPerturbedState, starts) == 136 &&
                  offsetof(TPerturbedState, runs) == 160 && offsetof(TPerturbedState, quiet) == 168 &&
                  offsetof(TPerturbedState, longest) == 176 && offsetof(TPerturbedState, lengths) == 184,
              "the assembly kernels read these offsets");

// What a call of the assembly kernels ended with: perturbedswitch when the
// point would go faster in the other kernel for runs (perturbedruns or
// perturbedrunspair).
enum : std::int64_t { perturbedlimit = 0, perturbedescaped = 1, perturbedpaused = 2, perturbedswitch = 3 };

// Up to `passes` passes (one step or, in perturbedruns, one run) from the
// state given; returns perturbedlimit once n reaches nitmax, perturbedescaped
// after the escaping step (s and n tell it), perturbedpaused when the passes
// are done, and perturbedruns perturbedswitch after `stepsinarow` steps with
// no run between them.
extern "C" std::int64_t perturbedsteps(TPerturbedState* p, std::int64_t passes);
extern "C" std::int64_t perturbedruns(TPerturbedState* p, std::int64_t passes, std::int64_t stepsinarow);
// Two points side by side, sharing the orbit and (in perturbedrunspair) the
// table, each passing exactly as perturbedsteps (perturbedruns) takes it
// alone, up to `rounds` passes of each: returns perturbedpaused after them,
// or, as soon as one point ends, 4 * (its index in p) + perturbedlimit or
// perturbedescaped, and in perturbedrunspair as soon as one point has taken
// a run 4 * (its index) + perturbedswitch; both states are written back.
// Side by side, one point's steps fill the waits of the other's (a step is a
// chain of dependent operations), but where the points take runs their
// branches mislead the processor's predictions of each other's: runs go
// faster one point at a time.
extern "C" std::int64_t perturbedpair(TPerturbedState p[2], std::int64_t rounds);
extern "C" std::int64_t perturbedrunspair(TPerturbedState p[2], std::int64_t rounds);

// A point at its start, for the split forms (levels may be null; dc doubles).
inline TPerturbedState perturbedstart(const TSplitOrbitPoint* Z, const double* quiet, std::int64_t last,
                                      const TSplitBlaLevels* levels, long double dcr, long double dci,
                                      std::int32_t nitmax)
{
    return {0,
            0,
            0,
            0,
            escapelimit,
            0,
            0,
            nitmax,
            last,
            Z,
            static_cast<double>(dcr),
            static_cast<double>(dci),
            levels ? levels->starts.data() : nullptr,
            levels ? static_cast<std::int64_t>(levels->starts.size()) - 1 : 0,
            levels ? levels->radii.data() : nullptr,
            levels ? levels->runs.data() : nullptr,
            quiet,
            levels ? levels->longeststeps : 0,
            levels ? levels->lengths.data() : nullptr};
}

// A kernel's end as the grid keeps it.
inline void perturbedresult(const TPerturbedState& p, std::int64_t status, TPointState& out)
{
    if (status == perturbedescaped)
        out.set(static_cast<std::int32_t>(p.n), true, std::sqrt(p.s));
    else
        out.set(static_cast<std::int32_t>(std::max<std::int64_t>(p.nitmax, 0)), false, 0);
}

// A point taken on from its state to its end through the assembly kernels
// (with runs when the state has a table); reads the cancel flag every
// cancelcheckinterval passes and returns false once it is raised.
inline bool perturbedfinish(TPerturbedState& p, TPointState& out, const TCancelFlag* cancel)
{
    for (;;) {
        const std::int64_t status =
            p.runs ? perturbedruns(&p, cancelcheckinterval, std::numeric_limits<std::int64_t>::max()) : perturbedsteps(&p, cancelcheckinterval);
        if (status != perturbedpaused) {
            perturbedresult(p, status, out);
            return true;
        }
        if (cancel && cancel->requested())
            return false;
    }
}

// perturbedpoint for the split forms (levels may be null), through the
// assembly kernels.
inline bool perturbedsplitpoint(const TSplitOrbitPoint* Z, const double* quiet, std::int64_t last,
                                const TSplitBlaLevels* levels, long double dcr, long double dci, std::int32_t nitmax,
                                TPointState& out, const TCancelFlag* cancel)
{
    TPerturbedState p = perturbedstart(Z, quiet, last, levels, dcr, dci, nitmax);
    return perturbedfinish(p, out, cancel);
}
