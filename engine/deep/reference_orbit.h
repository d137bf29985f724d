// TReferenceOrbit - the orbit of a deep window's reference point, iterated in MPFR and kept in long double.
#pragma once

#include "engine/cancel_flag.h"
#include "engine/deep/deep_real.h"
#include "engine/deep/split_real.h"

#include <cstdint>
#include <vector>

// One point of the reference orbit, rounded to 80 bits.
struct TOrbitPoint {
    long double re;
    long double im;
};

// The same point as the kernels read it fastest (engine/deep/split_real.h),
// and twice it (exactly so), which a step adds to z.
struct TSplitOrbitPoint {
    TSplitReal re;
    TSplitReal im;
    TSplitReal twicere;
    TSplitReal twiceim;
};

// The orbit Z_0 = 0, Z_{n+1} = Z_n^2 + C of a reference point C, iterated in
// MPFR and kept rounded to long double, up to the limit or to the first Z with
// |Z| > 2 (kept as well).
class TReferenceOrbit {
public:
    // Iterates at the given precision (at least that of the coordinates is
    // sensible). With a cancel flag, returns false once it is raised and keeps
    // the orbit computed so far.
    bool compute(const TDeepReal& cre, const TDeepReal& cim, std::int32_t nitmax, long bits,
                 const TCancelFlag* cancel = nullptr);
    // Index of the last point kept: the orbit holds Z_0 .. Z_last.
    std::int64_t last() const { return static_cast<std::int64_t>(points.size()) - 1; }
    const TOrbitPoint* data() const { return points.data(); }
    // The same points split into doubles, or null when one of them does not
    // split exactly (a value below about 1e-304 beside a nucleus).
    const TSplitOrbitPoint* splitdata() const { return split.empty() ? nullptr : split.data(); }
    // Beside the split points: for each m, a bound q_m such that a difference z
    // with |z|^2 < q_m leaves the value Z_m + z nearer 0 than 2 and farther
    // from 0 than z, with room for the rounding of both moduli: a step ending
    // there neither escapes nor rebases. 0 where nothing is promised.
    const double* quietdata() const { return quiet.empty() ? nullptr : quiet.data(); }
    // True when the reference itself escaped (at step last()).
    bool escaped() const { return escapes; }
    // Bytes an orbit of up to nitmax steps takes.
    static std::uint64_t bytes(std::int32_t nitmax);

private:
    // Keeps the split copy when every point splits exactly.
    void splitpoints();

    std::vector<TOrbitPoint> points;
    std::vector<TSplitOrbitPoint> split;
    std::vector<double> quiet;
    bool escapes = false;
};
