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

// Step by step through the assembly kernels, the orbit and dcr split: two
// points side by side while there are two, each taken as perturbedsteps takes
// it alone; points whose dci does not split go through the C++ kernel.
class TPairedColumn {
public:
    TPairedColumn(const TSplitOrbitPoint* Z, const double* quiet, std::int64_t last, long double dcr,
                  const long double* dci, std::int32_t count, std::int32_t nitmax, TPointState* out,
                  const TCancelFlag* cancel)
        : Z(Z), quiet(quiet), last(last), dcr(dcr), dci(dci), count(count), nitmax(nitmax), out(out), cancel(cancel)
    {
    }

    bool run()
    {
        std::int32_t at[2];
        for (int slot = 0; slot < 2; ++slot)
            if (!take(slot, at[slot]))
                return false;
        while (at[0] >= 0 && at[1] >= 0) {
            const std::int64_t status = perturbedpair(pair, cancelcheckinterval);
            if (status == perturbedpaused) {
                if (cancel && cancel->requested())
                    return false;
                continue;
            }
            const int slot = static_cast<int>(status / 4);
            perturbedresult(pair[slot], status % 4, out[at[slot]]);
            if (!take(slot, at[slot]))
                return false;
        }
        for (int slot = 0; slot < 2; ++slot)
            if (at[slot] >= 0 && !perturbedfinish(pair[slot], out[at[slot]], cancel))
                return false;
        return true;
    }

private:
    // Starts the next point whose dci splits in the slot (at: its index, -1
    // when none is left), after taking the others through the C++ kernel;
    // false when cancelled.
    bool take(int slot, std::int32_t& at)
    {
        for (; next < count; ++next) {
            if (cancel && cancel->requested())
                return false;
            if (TSplitReal::exact(dci[next])) {
                pair[slot] = perturbedstart(Z, quiet, last, nullptr, dcr, dci[next], nitmax);
                at = next++;
                return true;
            }
            if (!perturbedpoint(Z, last, static_cast<const void*>(nullptr), dcr, dci[next], nitmax, out[next], cancel))
                return false;
        }
        at = -1;
        return true;
    }

    const TSplitOrbitPoint* Z;
    const double* quiet;
    std::int64_t last;
    long double dcr;
    const long double* dci;
    std::int32_t count, nitmax;
    TPointState* out;
    const TCancelFlag* cancel;
    std::int32_t next = 0;
    TPerturbedState pair[2];
};

// By runs through the assembly kernels, the orbit, the table and dcr split;
// points whose dci does not split go through the C++ kernel.
bool runscolumn(const TSplitOrbitPoint* Z, const double* quiet, std::int64_t last, const TSplitBlaLevels* levels,
                long double dcr, const long double* dci, std::int32_t count, std::int32_t nitmax, TPointState* out,
                const TCancelFlag* cancel)
{
    for (std::int32_t k = 0; k < count; ++k) {
        if (cancel && cancel->requested())
            return false;
        const bool ended = TSplitReal::exact(dci[k])
                               ? perturbedsplitpoint(Z, quiet, last, levels, dcr, dci[k], nitmax, out[k], cancel)
                               : perturbedpoint(Z, last, levels, dcr, dci[k], nitmax, out[k], cancel);
        if (!ended)
            return false;
    }
    return true;
}

} // namespace

bool perturbedcolumn(const TReferenceOrbit& orbit, const TBlaTable* table, long double dcr, const long double* dci,
                     std::int32_t count, std::int32_t nitmax, TPointState* out, const TCancelFlag* cancel)
{
    // An orbit without a step (cancelled while it was computed) carries no point.
    if (nitmax > 0 && orbit.last() < 1)
        return false;
    const TSplitOrbitPoint* split = orbit.splitdata();
    if (split && TSplitReal::exact(dcr) && !table)
        return TPairedColumn(split, orbit.quietdata(), orbit.last(), dcr, dci, count, nitmax, out, cancel).run();
    if (split && TSplitReal::exact(dcr) && table->split())
        return runscolumn(split, orbit.quietdata(), orbit.last(), table->split(), dcr, dci, count, nitmax, out,
                          cancel);
    if (split)
        return columnof(split, orbit.last(), table, dcr, dci, count, nitmax, out, cancel);
    return columnof(orbit.data(), orbit.last(), table, dcr, dci, count, nitmax, out, cancel);
}
