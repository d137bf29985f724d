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

// The column through the assembly kernels, every form split: the points whose
// dc splits exactly (all of them, in windows wider than about 1e-300) there,
// the others in C++.
bool splitcolumn(const TSplitOrbitPoint* Z, std::int64_t last, const TSplitBlaLevels* levels, long double dcr,
                 const long double* dci, std::int32_t count, std::int32_t nitmax, TPointState* out,
                 const TCancelFlag* cancel)
{
    for (std::int32_t k = 0; k < count; ++k) {
        if (cancel && cancel->requested())
            return false;
        const bool ended = !TSplitReal::exact(dci[k])
                               ? (levels ? perturbedpoint(Z, last, levels, dcr, dci[k], nitmax, out[k], cancel)
                                         : perturbedpoint(Z, last, static_cast<const void*>(nullptr), dcr, dci[k],
                                                          nitmax, out[k], cancel))
                               : perturbedsplitpoint(Z, last, levels, dcr, dci[k], nitmax, out[k], cancel);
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
    if (split && TSplitReal::exact(dcr) && (!table || table->split()))
        return splitcolumn(split, orbit.last(), table ? table->split() : nullptr, dcr, dci, count, nitmax, out,
                           cancel);
    if (split)
        return columnof(split, orbit.last(), table, dcr, dci, count, nitmax, out, cancel);
    return columnof(orbit.data(), orbit.last(), table, dcr, dci, count, nitmax, out, cancel);
}
