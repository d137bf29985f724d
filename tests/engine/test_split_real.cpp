// A long double split into two doubles: back bit for bit where the doubles reach, refused where they do not.
#include "engine/deep/split_real.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool samebits(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

TEST(SplitReal, ValuesInTheDoublesRangeComeBackBitForBit)
{
    // Every one of the 64 significant bits set, the largest and smallest
    // exponents that still split, and signed zeros.
    const long double allbits = 1 - 0x1p-64L;
    for (const long double x : {allbits, -allbits, allbits * 0x1p1000L, -allbits * 0x1p-1000L, 1.0L / 3,
                                -0.743644185232040744326775041918766L, 0x8.000000000000002p-1L, 0x1p-1074L,
                                static_cast<long double>(DBL_MAX), 0.0L, -0.0L}) {
        SCOPED_TRACE(static_cast<double>(x));
        ASSERT_TRUE(TSplitReal::exact(x));
        const TSplitReal split(x);
        EXPECT_TRUE(samebits(split, x));
    }
}

// A value whose last significant bit lies below the smallest subnormal double.
long double allbitsbelow()
{
    return (1 - 0x1p-64L) * 0x1p-1020L;
}

TEST(SplitReal, ValuesBeyondTheDoublesRangeAreNotExact)
{
    // Low bits below the smallest subnormal double, a value beyond the
    // largest double, and what is not a number.
    for (const long double x : {allbitsbelow(), 1e-400L, -1e-1000L, 0x1p1024L, -1e4000L,
                                std::numeric_limits<long double>::infinity(),
                                std::numeric_limits<long double>::quiet_NaN()}) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_FALSE(TSplitReal::exact(x));
    }
}

} // namespace
