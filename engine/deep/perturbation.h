// perturbedcolumn - deep windows: every pixel iterated as a difference from the reference orbit.
#pragma once

#include "engine/cancel_flag.h"
#include "engine/deep/bla_table.h"
#include "engine/deep/reference_orbit.h"
#include "engine/point_state.h"

#include <cstdint>

// Iterates the points c = C + (dcr, dci[k]), k = 0 .. count - 1, as differences
// z from the reference orbit in long double: z <- 2 Z_m z + z^2 + dc, the
// point's value being Z_m + z. When |Z_m + z| < |z|, or the orbit has no
// further point, the point continues from its own value: z <- Z_m + z, m <- 0
// (rebasing; Z_0 = 0). A point escapes in the first step whose value has a
// squared modulus of at least escapelimit (a modulus above 2, as the plain loop
// decides), and out[k] receives nit, divergating and abs = that modulus, as
// escapecolumn stores them; a point that reaches nitmax stores abs 0. The
// cancel flag is read as escapecolumn reads it; returns false once it is raised.
//
// With a table (built from orbit with a dcmax of at least every |dc| given
// here), a point at reference step m takes the longest run the table holds
// from m for its z as one step (m and its step count advance by the run's
// length, never past nitmax), and only then looks at escape and rebasing as
// after any step. Runs never step over an escape or a rebasing, so the results
// are those of the steps up to the run's tolerance (engine/deep/deep_zoom.md 4).
//
// By runs, a point that has taken stepsalone steps in a row steps beside
// another until one of them takes a run again, which is faster where points
// step on to their escape; the results are the same for any stepsalone.
inline constexpr std::int64_t pairedsteps = 16;
bool perturbedcolumn(const TReferenceOrbit& orbit, const TBlaTable* table, long double dcr, const long double* dci,
                     std::int32_t count, std::int32_t nitmax, TPointState* out, const TCancelFlag* cancel = nullptr,
                     std::int64_t stepsalone = pairedsteps);
