#include "engine/deep/perturbation.h"

#include "engine/deep/perturbed_point.h"

namespace {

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

// Through the assembly kernels, the orbit (and the table) split and dcr a
// double; points whose dci is not a double go through the C++ kernel. Step by
// step, two points side by side while there are two. By runs, each point
// alone while it takes runs; after `stepsalone` steps in a row (as before it
// escapes) it steps beside another point that has come that far, until one
// of the two ends or takes a run again. Each point passes as the kernel for
// one point takes it alone, whichever way it goes.
class TPairedColumn {
public:
    TPairedColumn(const TSplitOrbitPoint* Z, const double* quiet, std::int64_t last, const TSplitBlaLevels* levels,
                  long double dcr, const long double* dci, std::int32_t count, std::int32_t nitmax, TPointState* out,
                  const TCancelFlag* cancel, std::int64_t stepsalone)
        : Z(Z), quiet(quiet), last(last), levels(levels), dcr(dcr), dci(dci), count(count), nitmax(nitmax), out(out),
          cancel(cancel), stepsalone(stepsalone)
    {
    }

    bool run() { return levels ? byruns() : bysteps(); }

private:
    bool bysteps()
    {
        std::int32_t at[2];
        for (int slot = 0; slot < 2; ++slot)
            if (!take(at[slot], pair[slot]))
                return false;
        while (at[0] >= 0 && at[1] >= 0) {
            std::int64_t status;
            if (!calls([&] { return perturbedpair(pair, cancelcheckinterval); }, status))
                return false;
            const int slot = static_cast<int>(status / 4);
            perturbedresult(pair[slot], status % 4, out[at[slot]]);
            if (!take(at[slot], pair[slot]))
                return false;
        }
        for (int slot = 0; slot < 2; ++slot)
            if (at[slot] >= 0 && !perturbedfinish(pair[slot], out[at[slot]], cancel))
                return false;
        return true;
    }

    bool byruns()
    {
        // A point in pair[0] that waits for another to step beside it.
        std::int32_t waiting = -1;
        for (;;) {
            std::int32_t at;
            TPerturbedState p;
            if (!take(at, p))
                return false;
            if (at < 0)
                break;
            for (;;) {
                std::int64_t status;
                if (!calls([&] { return perturbedruns(&p, cancelcheckinterval, stepsalone); }, status))
                    return false;
                if (status != perturbedswitch) {
                    perturbedresult(p, status, out[at]);
                    break;
                }
                if (waiting < 0) {
                    pair[0] = p;
                    waiting = at;
                    break;
                }
                pair[1] = p;
                if (!calls([&] { return perturbedrunspair(pair, cancelcheckinterval); }, status))
                    return false;
                // The one that ended or took a run, and the other, which waits again.
                const int slot = static_cast<int>(status / 4);
                const std::int32_t ats[2] = {waiting, at};
                p = pair[slot];
                at = ats[slot];
                pair[0] = pair[1 - slot];
                waiting = ats[1 - slot];
                if (status % 4 != perturbedswitch) {
                    perturbedresult(p, status % 4, out[at]);
                    break;
                }
            }
        }
        return waiting < 0 || perturbedfinish(pair[0], out[waiting], cancel);
    }

    // A kernel called until it has done more than pause; false when cancelled.
    template <typename Kernel>
    bool calls(Kernel kernel, std::int64_t& status) const
    {
        while ((status = kernel()) == perturbedpaused)
            if (cancel && cancel->requested())
                return false;
        return true;
    }

    // Starts the next point whose dci is a double (at: its index, -1 when none
    // is left), after taking the others through the C++ kernel; false when
    // cancelled.
    bool take(std::int32_t& at, TPerturbedState& state)
    {
        for (; next < count; ++next) {
            if (cancel && cancel->requested())
                return false;
            if (isdouble(dci[next])) {
                state = perturbedstart(Z, quiet, last, levels, dcr, dci[next], nitmax);
                at = next++;
                return true;
            }
            const bool ended =
                levels ? perturbedpoint(Z, last, levels, dcr, dci[next], nitmax, out[next], cancel)
                       : perturbedpoint(Z, last, static_cast<const void*>(nullptr), dcr, dci[next], nitmax, out[next],
                                        cancel);
            if (!ended)
                return false;
        }
        at = -1;
        return true;
    }

    const TSplitOrbitPoint* Z;
    const double* quiet;
    std::int64_t last;
    const TSplitBlaLevels* levels;
    long double dcr;
    const long double* dci;
    std::int32_t count, nitmax;
    TPointState* out;
    const TCancelFlag* cancel;
    std::int64_t stepsalone;
    std::int32_t next = 0;
    TPerturbedState pair[2];
};

} // namespace

bool perturbedcolumn(const TReferenceOrbit& orbit, const TBlaTable* table, long double dcr, const long double* dci,
                     std::int32_t count, std::int32_t nitmax, TPointState* out, const TCancelFlag* cancel,
                     std::int64_t stepsalone)
{
    // An orbit without a step (cancelled while it was computed) carries no point.
    if (nitmax > 0 && orbit.last() < 1)
        return false;
    const TSplitOrbitPoint* split = orbit.splitdata();
    if (split && isdouble(dcr) && (!table || table->split()))
        return TPairedColumn(split, orbit.quietdata(), orbit.last(), table ? table->split() : nullptr, dcr, dci, count,
                             nitmax, out, cancel, stepsalone)
            .run();
    if (split)
        return columnof(split, orbit.last(), table, dcr, dci, count, nitmax, out, cancel);
    return columnof(orbit.data(), orbit.last(), table, dcr, dci, count, nitmax, out, cancel);
}
