// mandelbrotsteps - the plain escape-time loop of a single point: the reference for the grid's fast loop.
#pragma once

#include <cmath>
#include <cstdint>

// Continues the iteration z := z^2 + c from (zreal, zimag) while the point has
// not escaped and nit < nitmax; nit restarts at 0. Every operation is 80-bit
// extended and in a fixed order; the grid's fast loop (engine/fast_escape.h)
// keeps that order, so a point and a grid cell with the same c end with the
// same nit, divergating and (escaped) abs to the last bit.
inline void mandelbrotsteps(long double& zreal, long double& zimag, long double creal, long double cimag,
                            std::int32_t nitmax, std::int32_t& nit, long double& abs, bool& divergating)
{
    long double zr = zreal;
    long double zi = zimag;
    long double a = abs;
    bool escaped = divergating;
    std::int32_t steps = 0;
    while (!escaped && steps < nitmax) {
        const long double t = (zr * zr - zi * zi) + creal;
        zi = (zr * zi + zr * zi) + cimag;
        zr = t;
        a = std::sqrt(zr * zr + zi * zi);
        // A NaN modulus compares false: such a point never counts as escaped.
        if (a > 2)
            escaped = true;
        ++steps;
    }
    zreal = zr;
    zimag = zi;
    abs = a;
    divergating = escaped;
    nit = steps;
}
