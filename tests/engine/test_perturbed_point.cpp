// The assembly kernels of deep windows give the C++ kernel's results bit for bit, step by step and by runs, one
// point alone or two side by side.
#include "engine/deep/perturbation.h"
#include "engine/deep/perturbed_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TKernelCase {
    const char* name;
    const char* re;
    const char* im;
    std::int32_t limit;
    long double dcmax; // the half-width of the square of points around the reference
};

void PrintTo(const TKernelCase& c, std::ostream* os)
{
    *os << c.name;
}

const TKernelCase kernelcases[] = {
    // Around the nucleus of a minibrot of period 4180: points that linger for
    // thousands of steps, rebase every period, and some that never escape.
    {"seahorse_minibrot", "-0.743644185232040744326775041918766059030158618",
     "0.131826726790610997830480137771386668768728203", 20000, 5e-23L},
    // Beside the Misiurewicz point i: long runs, then a quick escape, for many
    // points after the reference's own (they go on by rebasing).
    {"near_misiurewicz_i", "1.3e-31", "1", 5000, 5e-31L},
};

class PerturbedKernels : public testing::TestWithParam<TKernelCase> {
protected:
    void SetUp() override
    {
        const TKernelCase& c = GetParam();
        ASSERT_TRUE(orbit.compute(*TDeepReal::parse(c.re, 200), *TDeepReal::parse(c.im, 200), c.limit, 200));
    }

    TReferenceOrbit orbit;
};

// The same nit, escape and modulus, to the last bit.
bool same(const TPointState& a, const TPointState& b)
{
    const long double x = a.abs(), y = b.abs();
    return a.nit() == b.nit() && a.divergating() == b.divergating() && std::memcmp(&x, &y, 10) == 0;
}

TEST_P(PerturbedKernels, GiveTheCppKernelsResultsBitForBit)
{
    const TKernelCase& c = GetParam();
    const TSplitOrbitPoint* Z = orbit.splitdata();
    ASSERT_NE(Z, nullptr);
    const TBlaTable table(orbit, c.dcmax * std::sqrt(2.0L));
    ASSERT_NE(table.split(), nullptr);

    std::int64_t escaped = 0, inside = 0, longest = 0;
    const int side = 13; // an odd count: the last point of a column goes alone
    // dc as the deep grid rounds it: doubles, which the assembly kernels take.
    const auto dc = [&](int k) { return static_cast<long double>(static_cast<double>(c.dcmax * (2 * k - side + 1) / side)); };
    std::vector<long double> dci;
    for (int k = 0; k < side; ++k)
        dci.push_back(dc(k));
    for (int i = 0; i < side; ++i) {
        const long double dcr = dc(i);
        ASSERT_TRUE(isdouble(dcr) && isdouble(dci[static_cast<std::size_t>(i)])); // or the C++ kernel takes them
        for (const bool runs : {false, true}) {
            const TSplitBlaLevels* levels = runs ? table.split() : nullptr;
            // Point by point, and whole columns: step by step two points side
            // by side, by runs each point alone until it has stepped so many
            // times in a row, then beside another (0 and 1: at every step).
            std::vector<std::vector<TPointState>> columns;
            for (const std::int64_t stepsalone : {std::int64_t{0}, std::int64_t{1}, std::int64_t{3}, pairedsteps}) {
                columns.emplace_back(static_cast<std::size_t>(side));
                ASSERT_TRUE(perturbedcolumn(orbit, runs ? &table : nullptr, dcr, dci.data(), side, c.limit,
                                            columns.back().data(), nullptr, stepsalone));
            }
            for (int k = 0; k < side; ++k) {
                TPointState want, got;
                const bool ended =
                    runs ? perturbedpoint(Z, orbit.last(), levels, dcr, dci[k], c.limit, want, nullptr)
                         : perturbedpoint(Z, orbit.last(), static_cast<const void*>(nullptr), dcr, dci[k], c.limit,
                                          want, nullptr);
                ASSERT_TRUE(ended);
                ASSERT_TRUE(perturbedsplitpoint(Z, orbit.quietdata(), orbit.last(), levels, dcr, dci[k], c.limit, got,
                                                nullptr));
                std::vector<TPointState> results{got};
                for (const std::vector<TPointState>& column : columns)
                    results.push_back(column[static_cast<std::size_t>(k)]);
                for (const TPointState& result : results)
                    ASSERT_TRUE(same(result, want))
                        << (runs ? "runs" : "steps") << " at " << i << "," << k << ": nit " << result.nit() << " vs "
                        << want.nit() << ", |z| " << static_cast<double>(result.abs()) << " vs "
                        << static_cast<double>(want.abs());
                (want.divergating() ? escaped : inside) += 1;
                if (want.divergating())
                    longest = std::max<std::int64_t>(longest, want.nit());
            }
        }
    }
    // The points are of every kind the kernels tell apart.
    EXPECT_GT(escaped, 0);
    std::printf("%s: %lld escaped (the last after %lld steps, the reference's orbit has %lld), %lld reached the "
                "limit\n",
                c.name, static_cast<long long>(escaped), static_cast<long long>(longest),
                static_cast<long long>(orbit.last()), static_cast<long long>(inside));
}

INSTANTIATE_TEST_SUITE_P(Orbits, PerturbedKernels, testing::ValuesIn(kernelcases),
                         [](const testing::TestParamInfo<TKernelCase>& info) { return std::string(info.param.name); });

// Where the orbit's quiet bound promises it, a point whose difference is just
// inside it is nearer 0 than the escape test and farther from 0 than its
// difference: a step ending there neither escapes nor rebases.
TEST_P(PerturbedKernels, QuietBoundsHold)
{
    const double* quiet = orbit.quietdata();
    ASSERT_NE(quiet, nullptr);
    std::int64_t promised = 0;
    for (std::int64_t m = 0; m <= orbit.last(); ++m) {
        if (quiet[m] == 0)
            continue;
        ++promised;
        const long double r = std::sqrt(static_cast<long double>(quiet[m])) * (1 - 0x1p-40L);
        for (int k = 0; k < 8; ++k) {
            const long double zr = r * std::cos(k * 0.785398L), zi = r * std::sin(k * 0.785398L);
            const long double fr = orbit.data()[m].re + zr, fi = orbit.data()[m].im + zi;
            const long double s = fr * fr + fi * fi, zz = zr * zr + zi * zi;
            ASSERT_LT(s, 4) << m;
            ASSERT_GE(s, zz) << m;
        }
    }
    EXPECT_GT(promised * 2, orbit.last()) << "the bound promises little";
}

// A raised cancel flag ends a point that would take many passes: the kernels
// look at it every cancelcheckinterval passes.
TEST(PerturbedKernels, EndWhenCancelled)
{
    TReferenceOrbit orbit;
    ASSERT_TRUE(orbit.compute(TDeepReal(-0.1L), TDeepReal(0.1L), 100000, 64));
    TCancelFlag cancel;
    cancel.request();
    TPointState out;
    EXPECT_FALSE(perturbedsplitpoint(orbit.splitdata(), orbit.quietdata(), orbit.last(), nullptr, 1e-20, 1e-20,
                                     100000, out, &cancel));
    cancel.clear();
    EXPECT_TRUE(perturbedsplitpoint(orbit.splitdata(), orbit.quietdata(), orbit.last(), nullptr, 1e-20, 1e-20,
                                    100000, out, &cancel));
    EXPECT_FALSE(out.divergating());
    EXPECT_EQ(out.nit(), 100000);
}

} // namespace
