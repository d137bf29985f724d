// The grid: strips, the placement of points, and the results of a calculation.
#include "engine/mandelbrot_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct PartsCase {
    std::int32_t columns;
    std::int32_t parts;
    std::int32_t lastwidth;
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.columns << " columns"; }

class NumberOfParts : public testing::TestWithParam<PartsCase> {};

TEST_P(NumberOfParts, StripsOf128Columns)
{
    TCounter counter(nullptr);
    TMandelBrotM grid(counter);
    grid.setdim(GetParam().columns, 2, TPointex(-2, -1), TPointex(1, 1));
    EXPECT_EQ(grid.numberofparts(), GetParam().parts);
    if (GetParam().parts > 0) {
        EXPECT_EQ(GetParam().columns - (GetParam().parts - 1) * grid.w, GetParam().lastwidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, NumberOfParts,
                         testing::Values(PartsCase{1250, 10, 98}, PartsCase{480, 4, 96}, PartsCase{800, 7, 32},
                                         PartsCase{128, 1, 128}, PartsCase{129, 2, 1}, PartsCase{1, 1, 1},
                                         PartsCase{0, 0, 0}),
                         [](const testing::TestParamInfo<PartsCase>& info) {
                             return std::to_string(info.param.columns) + "_columns";
                         });

struct LayoutCase {
    const char* name;
    TPointex p1;
    TPointex p2;
    std::vector<long double> reals; // of the columns
    std::vector<long double> imags; // of the rows
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PointsStartAtP1AndGrowRightAndDown)
{
    const LayoutCase& l = GetParam();
    TCounter counter(nullptr);
    TMandelBrotM grid(counter);
    grid.setdim(static_cast<std::int32_t>(l.reals.size()), static_cast<std::int32_t>(l.imags.size()), l.p1, l.p2);
    ASSERT_EQ(grid.columns(), static_cast<std::int32_t>(l.reals.size()));
    ASSERT_EQ(grid.rows(), static_cast<std::int32_t>(l.imags.size()));
    for (std::int32_t i = 0; i < grid.columns(); ++i)
        for (std::int32_t k = 0; k < grid.rows(); ++k) {
            const TMandelBrotP p = grid.point(i, k);
            EXPECT_EQ(p.creal, l.reals[static_cast<std::size_t>(i)]) << i << "," << k;
            EXPECT_EQ(p.cimag, l.imags[static_cast<std::size_t>(k)]) << i << "," << k;
            EXPECT_EQ(p.nit, 0);
            EXPECT_FALSE(p.divergating);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Layout,
    testing::Values(LayoutCase{"example", {-2, -1}, {2, 1}, {-2, -1, 0, 1}, {-1, 0}},
                    LayoutCase{"exchanged_corners", {2, 1}, {-2, -1}, {2, 3, 4, 5}, {1, 2}},
                    LayoutCase{"p1_equals_p2", {0.25L, -0.5L}, {0.25L, -0.5L}, {0.25L, 0.25L, 0.25L}, {-0.5L, -0.5L}},
                    LayoutCase{"no_rows", {-2, -1}, {1, 1}, {-2, -1, 0}, {}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(SetDim, ZeroColumnsMeansNoRows)
{
    TCounter counter(nullptr);
    TMandelBrotM grid(counter);
    grid.setdim(0, 5, TPointex(-2, -1), TPointex(1, 1));
    EXPECT_EQ(grid.columns(), 0);
    EXPECT_EQ(grid.rows(), 0);
}

TEST(SetDim, NegativeSizeFailsAndLeavesAnEmptyGrid)
{
    for (auto [width, height] : {std::pair{-1, 5}, std::pair{5, -1}}) {
        TCounter counter(nullptr);
        TMandelBrotM grid(counter);
        grid.setdim(6, 4, TPointex(-2, -1), TPointex(1, 1));
        EXPECT_THROW(grid.setdim(width, height, TPointex(-2, -1), TPointex(1, 1)), std::out_of_range);
        EXPECT_EQ(grid.columns(), 0);
        EXPECT_EQ(grid.rows(), 0);
        EXPECT_EQ(grid.numberofparts(), 0);
        EXPECT_EQ(grid.memorybytes(), 0u);
    }
}

TEST(SetDim, AGridTooLargeForMemoryFailsAndLeavesAnEmptyGrid)
{
    TCounter counter(nullptr);
    TMandelBrotM grid(counter);
    grid.setdim(6, 4, TPointex(-2, -1), TPointex(1, 1));
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(grid.setdim(huge, huge, TPointex(-2, -1), TPointex(1, 1)), std::bad_alloc);
    EXPECT_EQ(grid.columns(), 0);
    EXPECT_EQ(grid.rows(), 0);
    grid.iterate(10); // an empty grid calculates nothing and completes
    EXPECT_EQ(counter.getpointstocalc(), 0);
}

TEST(SetDim, ASmallerGridReleasesThePointsOfTheLargerOne)
{
    TCounter counter(nullptr);
    TMandelBrotM grid(counter);
    grid.setdim(300, 200, TPointex(-2, -1), TPointex(1, 1));
    grid.iterate(10);
    grid.setdim(7, 3, TPointex(-2, -1), TPointex(1, 1));
    EXPECT_EQ(grid.memorybytes(), TMandelBrotM::gridbytes(7, 3));
    for (std::int32_t i = 0; i < 7; ++i)
        for (std::int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(grid.point(i, k).nit, 0);
            EXPECT_EQ(grid.point(i, k).nitmax, 0);
        }
}

TEST(SetDim, GridBytesStayWithin32PerPointAndSaturate)
{
    EXPECT_LE(TMandelBrotM::gridbytes(16384, 16384), 32ull * 16384 * 16384);
    EXPECT_EQ(TMandelBrotM::gridbytes(-1, 10), 0u);
    EXPECT_EQ(TMandelBrotM::gridbytes(0, 10), 0u);
    EXPECT_EQ(TMandelBrotM::gridbytes(std::int64_t{1} << 40, std::int64_t{1} << 40),
              std::numeric_limits<std::uint64_t>::max());
    TCounter counter(nullptr);
    TMandelBrotM grid(counter);
    grid.setdim(33, 17, TPointex(-2, -1), TPointex(1, 1));
    EXPECT_EQ(grid.memorybytes(), TMandelBrotM::gridbytes(33, 17));
}

struct WindowCase {
    const char* name;
    TPointex p1;
    TPointex p2;
    std::int32_t width;
    std::int32_t height;
    std::int32_t limit;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class GridResult : public testing::TestWithParam<WindowCase> {};

// Every point ends exactly as a fresh point at the same c iterated on its own.
TEST_P(GridResult, EqualsTheSinglePointIteration)
{
    const WindowCase& wc = GetParam();
    TCounter counter(nullptr);
    TMandelBrotM grid(counter);
    grid.setdim(wc.width, wc.height, wc.p1, wc.p2);
    grid.iterate(wc.limit);
    const long double xstep = std::fabs((wc.p1.x - wc.p2.x) / wc.width);
    const long double ystep = std::fabs((wc.p1.y - wc.p2.y) / wc.height);
    std::int32_t escaped = 0;
    for (std::int32_t i = 0; i < wc.width; ++i)
        for (std::int32_t k = 0; k < wc.height; ++k) {
            TMandelBrotP reference(wc.p1.x + i * xstep, wc.p1.y + k * ystep);
            reference.iterate(wc.limit);
            const TMandelBrotP p = grid.point(i, k);
            ASSERT_EQ(p.creal, reference.creal) << i << "," << k;
            ASSERT_EQ(p.cimag, reference.cimag) << i << "," << k;
            ASSERT_EQ(p.nitmax, wc.limit);
            ASSERT_EQ(p.nit, reference.nit) << i << "," << k;
            ASSERT_EQ(p.divergating, reference.divergating) << i << "," << k;
            // The grid keeps the modulus of escaped points only (the colours use no other).
            if (p.divergating) {
                ASSERT_EQ(std::memcmp(&p.abs, &reference.abs, 10), 0) << i << "," << k;
            }
            escaped += p.divergating;
        }
    EXPECT_EQ(counter.getpointscalced(), wc.width * wc.height);
    if (wc.limit > 0) {
        EXPECT_GT(escaped, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, GridResult,
    testing::Values(WindowCase{"default_window", {-2, -1}, {1, 1}, 301, 143, 200},
                    WindowCase{"limit_1", {-2, -1}, {1, 1}, 130, 40, 1},
                    WindowCase{"limit_0", {-2, -1}, {1, 1}, 20, 10, 0},
                    WindowCase{"seahorse_valley", {-0.7436439L, 0.1318259L}, {-0.7436438L, 0.1318260L}, 150, 60, 2000},
                    WindowCase{"exchanged_corners", {1, 1}, {-2, -1}, 140, 30, 50}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
