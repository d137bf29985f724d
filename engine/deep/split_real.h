// TSplitReal - a long double kept as the exact sum of two doubles, for the deep kernels' tables.
#pragma once

#include <cmath>

// An 80-bit load is several operations on the x87 unit where a double's is one:
// a kernel that reads a long double from a table every step spends much of its
// time loading it. Rounded to a double and the remainder rounded to another,
// a long double's 64 significant bits are the exact sum of the two whenever
// its exponent leaves the remainder in the double's range, and loading both
// and adding them in the x87 unit gives the long double back bit for bit.
struct TSplitReal {
    double hi = 0;
    double lo = 0;

    TSplitReal() = default;
    explicit TSplitReal(long double x) : hi(static_cast<double>(x)), lo(static_cast<double>(x - hi))
    {
        // A zero remainder takes the sign of hi, so that -0 comes back as -0.
        if (lo == 0)
            lo = std::copysign(0.0, hi);
    }

    // The value, exactly when the split is exact.
    operator long double() const { return static_cast<long double>(hi) + lo; }

    // Whether x survives the split: finite and within the double's range, with
    // the remainder's last bit no finer than the smallest subnormal double.
    static bool exact(long double x)
    {
        const TSplitReal split(x);
        return std::isfinite(split.hi) && static_cast<long double>(split) == x;
    }
};

// Whether x is a double exactly: the deep kernels multiply by dc straight
// from memory when it is.
inline bool isdouble(long double x)
{
    return static_cast<long double>(static_cast<double>(x)) == x;
}

// The largest double not above x: a bound that a kernel compares with, read
// in one operation and never promising more than x.
inline double doubleatmost(long double x)
{
    double d = static_cast<double>(x);
    if (d > x)
        d = std::nextafter(d, -HUGE_VAL);
    return d;
}
