// The table of runs: a run takes a point's difference where its steps take it, never over an escape or a rebasing,
// and runs are long at a picture's scale.
#include "engine/deep/bla_table.h"
#include "engine/deep/reference_orbit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <cstdint>
#include <string>

namespace {

using Complex = std::complex<long double>;

struct TOrbitCase {
    const char* name;
    const char* re;
    const char* im;
    std::int32_t limit;
    long double dcmax; // about the width of a picture there
    long bits;
    std::int64_t longrun; // a run from the first steps is at least this long for |z| = dcmax
    bool bridged;         // the orbit comes back near 0 again and again: bridges between the passages
};

void PrintTo(const TOrbitCase& c, std::ostream* os)
{
    *os << c.name;
}

const TOrbitCase orbitcases[] = {
    // The nucleus of a minibrot of period 4180 in the seahorse valley: the orbit comes back near 0 every period.
    {"seahorse_minibrot", "-0.743644185232040744326775041918766059030158618",
     "0.131826726790610997830480137771386668768728203", 20000, 1e-22L, 200, 128, true},
    // 1.3e-1001 beside the Misiurewicz point i: a point that escapes after some thousand steps.
    {"near_misiurewicz_i", "1.3e-1001", "1", 5000, 1e-1000L, 3400, 1024, false},
};

class BlaTable : public testing::TestWithParam<TOrbitCase> {
protected:
    void SetUp() override
    {
        const TOrbitCase& c = GetParam();
        ASSERT_TRUE(orbit.compute(*TDeepReal::parse(c.re, c.bits), *TDeepReal::parse(c.im, c.bits), c.limit, c.bits));
        table = TBlaTable(orbit, c.dcmax);
    }
    Complex Z(std::int64_t m) const { return {orbit.data()[m].re, orbit.data()[m].im}; }

    TReferenceOrbit orbit;
    TBlaTable table;
};

// The largest |z| for which the table offers from m the run of the length it
// offers for z = 0: bisection on the exponent of the squared modulus.
long double radius(const TBlaTable& table, std::int64_t m, std::int64_t maxsteps, std::int64_t length)
{
    long double low = -16000, high = 2;
    for (int i = 0; i < 80; ++i) {
        const long double mid = (low + high) / 2;
        std::int64_t found = 0;
        TBlaStep run;
        (table.longest(m, std::exp2(mid), maxsteps, found, run) && found == length ? low : high) = mid;
    }
    return std::sqrt(std::exp2(low));
}

// The run the table offers from m for z = 0 and at most maxsteps, with z just
// inside its radius (at 0.99, 0.5 and 0.01 of it) and dc at 0.95 of dcmax
// (directions apart): the run's polynomial agrees with the steps
// z <- z (2 Z + z) + dc within the table's tolerance, epsilon (|A| |z| +
// |B| |dc|) (with room for the steps' own rounding), and along the steps the
// point's value Z + z stays within 2 and farther from 0 than z. Returns the
// worst error relative to |A| |z| + |B| |dc|, or -1 without a run.
class BlaRuns : public BlaTable {
protected:
    long double check(std::int64_t m, std::int64_t maxsteps)
    {
        const long double dcmax = GetParam().dcmax;
        std::int64_t length = 0;
        TBlaStep run;
        if (!table.longest(m, 0, maxsteps, length, run))
            return -1;
        const long double r = radius(table, m, maxsteps, length);
        EXPECT_GT(r, 0);
        long double worst = 0;
        for (const long double fraction : {0.99L, 0.5L, 0.01L}) {
            const Complex z0 = std::polar(fraction * r, 0.3L);
            const Complex dc = std::polar(0.95L * dcmax, 2.1L);
            std::int64_t again = 0;
            TBlaStep same;
            EXPECT_TRUE(table.longest(m, std::norm(z0), maxsteps, again, same));
            EXPECT_EQ(again, length);

            Complex z = z0;
            for (std::int64_t k = m; k < m + length; ++k) {
                z = z * (2.0L * Z(k) + z) + dc;
                EXPECT_LE(std::abs(Z(k + 1) + z), 2) << "escape inside the run from " << m << " at " << k + 1;
                EXPECT_GE(std::abs(Z(k + 1) + z), std::abs(z))
                    << "rebasing inside the run from " << m << " at " << k + 1;
            }
            long double zr = z0.real(), zi = z0.imag();
            run.apply(zr, zi, dc.real(), dc.imag());
            const long double scale = std::abs(Complex(run.ar, run.ai)) * std::abs(z0) +
                                      std::abs(Complex(run.br, run.bi)) * std::abs(dc);
            const long double off = std::abs(Complex(zr, zi) - z) / scale;
            worst = std::max(worst, off);
            EXPECT_LE(off, 0x1p-50L) << "run of " << length << " from " << m << " at " << fraction << " of its radius";
        }
        return worst;
    }
};

// From reference steps that start runs of 2, 4, 8 ... steps (m - 1 a multiple
// of their length), each length.
TEST_P(BlaRuns, ARunGivesWhatItsStepsGive)
{
    std::int64_t runs = 0;
    long double worst = 0;
    for (const std::int64_t from : {0, 2, 4, 6, 8, 12, 16, 24, 32, 40, 64, 96, 128, 256, 384, 512, 1024, 1536, 2048, 3072,
                                    4096, 6144, 8192, 12288, 16384}) {
        const std::int64_t m = from + 1;
        if (m + 1 >= orbit.last())
            break;
        for (std::int64_t maxsteps = std::int64_t{1} << 20; maxsteps >= 1; maxsteps /= 2) {
            std::int64_t length = 0;
            TBlaStep run;
            if (!table.longest(m, 0, maxsteps, length, run) || length < maxsteps)
                continue;
            ++runs;
            worst = std::max(worst, check(m, maxsteps));
        }
    }
    EXPECT_GE(runs, 20);
    std::printf("%lld runs, worst error %Lg of |A| |z| + |B| |dc|\n", static_cast<long long>(runs), worst);
}

// Where the orbit passes near 0 again and again, the table bridges the
// stretches between the passages with runs of any length, which hold as the
// aligned runs do.
TEST_P(BlaRuns, ABridgeGivesWhatItsStepsGive)
{
    std::int64_t bridges = 0;
    long double worst = 0;
    for (std::int64_t m = 1; m + 1 < orbit.last() && bridges < 8; m += 2) {
        std::int64_t length = 0;
        TBlaStep run;
        if (!table.longest(m, 0, std::int64_t{1} << 30, length, run) || (length & (length - 1)) == 0)
            continue;
        ++bridges;
        worst = std::max(worst, check(m, std::int64_t{1} << 30));
    }
    EXPECT_EQ(bridges > 0, GetParam().bridged);
    std::printf("%lld bridges, worst error %Lg of |A| |z| + |B| |dc|\n", static_cast<long long>(bridges), worst);
}

// A point whose difference is about the picture's width skips many steps at
// once: thousands beside the Misiurewicz point, where the orbit moves
// calmly until it escapes; hundreds in the seahorse valley, where a difference
// grows by the orbit's derivative until the neglected third-order terms would
// show in the long double's last bits.
TEST_P(BlaTable, RunsAreLongAtThePicturesScale)
{
    std::int64_t longest = 0;
    for (std::int64_t m = 1; m < 64; ++m) {
        std::int64_t length = 0;
        TBlaStep run;
        if (table.longest(m, GetParam().dcmax * GetParam().dcmax, std::int64_t{1} << 30, length, run))
            longest = std::max(longest, length);
    }
    EXPECT_GE(longest, GetParam().longrun);
    std::printf("%d levels, longest run from the first 64 steps: %lld\n", table.levelcount(),
                static_cast<long long>(longest));
}

// Built on several threads, the table holds the same runs.
TEST_P(BlaTable, IsTheSameOnSeveralThreads)
{
    const TBlaTable threaded(orbit, GetParam().dcmax, 3);
    ASSERT_EQ(threaded.levelcount(), table.levelcount());
    std::int64_t compared = 0;
    for (std::int64_t m = 1; m + 1 < orbit.last(); m += 2)
        for (const long double zz : {0.0L, GetParam().dcmax * GetParam().dcmax, 1e-20L}) {
            std::int64_t length = 0, again = 0;
            TBlaStep run, same;
            const bool found = table.longest(m, zz, std::int64_t{1} << 30, length, run);
            ASSERT_EQ(threaded.longest(m, zz, std::int64_t{1} << 30, again, same), found) << m;
            if (!found)
                continue;
            ++compared;
            ASSERT_EQ(again, length) << m;
            ASSERT_EQ(std::memcmp(&run.ar, &same.ar, 10), 0) << m;
            ASSERT_EQ(std::memcmp(&run.ei, &same.ei, 10), 0) << m;
        }
    EXPECT_GT(compared, 100);
}

INSTANTIATE_TEST_SUITE_P(Orbits, BlaTable, testing::ValuesIn(orbitcases),
                         [](const testing::TestParamInfo<TOrbitCase>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Orbits, BlaRuns, testing::ValuesIn(orbitcases),
                         [](const testing::TestParamInfo<TOrbitCase>& info) { return std::string(info.param.name); });

} // namespace
