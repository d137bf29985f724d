// TDeepGrid - what a grid over a deep window needs besides its points: the placement, the reference and each pixel's dc.
#pragma once

#include "engine/deep/deep_real.h"
#include "engine/deep/deep_window.h"

#include <cstdint>
#include <vector>

// The reference point is the pixel nearest the window's centre (column
// width / 2, row height / 2); dc of every other pixel is its coordinate minus
// the reference's, formed at the placement's precision and rounded to a
// double, or to long double below the range of normal doubles (the
// reference pixel's own dc is 0).
class TDeepGrid {
public:
    explicit TDeepGrid(const TDeepPlacement& nplacement);

    const TDeepPlacement& placement() const { return place; }
    const TDeepReal& referencereal() const { return refre; }
    const TDeepReal& referenceimag() const { return refim; }
    long double dcreal(std::int32_t i) const { return dcr[static_cast<std::size_t>(i)]; }
    // dc of rows k, k + 1, ...
    const long double* dcimag(std::int32_t k) const { return dci.data() + k; }
    // At least the largest |dc| of the grid's points.
    long double dcmax() const { return largestdc; }

private:
    TDeepPlacement place;
    TDeepReal refre, refim;
    std::vector<long double> dcr, dci;
    long double largestdc = 0;
};
