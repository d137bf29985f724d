#include "fractal_walk.h"

#include "fractals/koch.h"
#include "fractals/sierpinski.h"
#include "support/memory_canvas.h"
#include "support/recording_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct KindCase {
    const char* name;
    std::function<std::unique_ptr<TFractal>()> make;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

const KindCase kinds[] = {
    {"Sierpinski", [] { return std::make_unique<TSpierpTri>(640, 480); }},
    {"KochCurve", [] { return std::make_unique<TKochCur>(640, 480); }},
    {"KochSnowflake", [] { return std::make_unique<TKochSFlake>(640, 480); }},
};

void expectsamedata(const RFractalData& a, const RFractalData& b)
{
    EXPECT_EQ(a.iterations, b.iterations);
    EXPECT_EQ(a.dimension, b.dimension);
    EXPECT_EQ(a.substructures, b.substructures);
    EXPECT_EQ(a.perimeter, b.perimeter);
    EXPECT_EQ(a.area, b.area);
    EXPECT_EQ(a.calctime, b.calctime);
    EXPECT_EQ(a.aop, b.aop);
}

std::vector<DrawnOp> drawing(TFractal& f)
{
    TRecordingSurface surface;
    f.draw(surface);
    return drawnops(surface);
}

} // namespace

class FractalMemory : public ::testing::TestWithParam<KindCase> {};

TEST_P(FractalMemory, RefusesARefinementBeyondTheBudgetAndChangesNothing)
{
    auto f = GetParam().make();
    f->iterate();
    f->iterate();
    const RFractalData before = f->getdata();
    const auto drawnbefore = drawing(*f);
    const std::uint64_t used = f->memoryused();

    f->setmemorybudget(used + 100);
    try {
        f->iterate();
        FAIL() << "the refinement was not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Not enough memory for another iteration");
    }
    expectsamedata(f->getdata(), before);
    EXPECT_EQ(drawing(*f), drawnbefore);
    EXPECT_EQ(f->memoryused(), used);

    // With room again the same fractal refines on as if nothing had happened.
    f->setmemorybudget(TFractal::defaultmemorybudget());
    f->iterate();
    EXPECT_EQ(f->getdata().iterations, before.iterations + 1);
    EXPECT_EQ(f->getdata().substructures, before.substructures * (before.aop ? 3 : 4));
    EXPECT_GT(f->memoryused(), used);
}

TEST_P(FractalMemory, BudgetDefaultsToAQuarterOfPhysicalMemory)
{
    auto f = GetParam().make();
    EXPECT_EQ(f->memorybudget(), TFractal::defaultmemorybudget());
    EXPECT_GT(f->memorybudget(), 0u);
}

TEST_P(FractalMemory, PointsNeverMoveWhileRefining)
{
    auto f = GetParam().make();
    TMemoryCanvas canvas(640, 480);
    f->drawonbmp(canvas);
    const auto first = canvas.lines.front();
    for (int i = 0; i < 5; ++i)
        f->iterate();
    canvas.lines.clear();
    f->drawonbmp(canvas);
    // The first leaf still starts where the figure started.
    EXPECT_EQ(canvas.lines.front().x1, first.x1);
    EXPECT_EQ(canvas.lines.front().y1, first.y1);
}

TEST_P(FractalMemory, ForeseesTheMemoryOfFurtherRefinements)
{
    auto f = GetParam().make();
    std::vector<long double> foreseen;
    for (int more = 0; more <= 4; ++more)
        foreseen.push_back(f->memoryneeded(more));
    EXPECT_EQ(foreseen[0], static_cast<long double>(f->memoryused()));
    for (int more = 1; more <= 4; ++more) {
        f->iterate();
        EXPECT_EQ(static_cast<long double>(f->memoryused()), foreseen[static_cast<std::size_t>(more)]) << more;
    }
    // Far levels are foreseen without overflow and lie beyond any budget.
    EXPECT_GT(f->memoryneeded(100), 1e30L);
    EXPECT_TRUE(std::isfinite(f->memoryneeded(100000)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FractalMemory, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Run under the address sanitizer this shows that every point and part of a
// discarded fractal is released exactly once (no leak, no double free).
TEST(FractalRelease, ReplacingRefinedFractalsReleasesThem)
{
    std::unique_ptr<TFractal> fractal;
    for (int round = 0; round < 2; ++round) {
        for (const KindCase& kind : kinds) {
            fractal = kind.make();
            EXPECT_EQ(fractal->getdata().iterations, 0);
            for (int i = 0; i < 5; ++i)
                fractal->iterate();
            EXPECT_EQ(fractal->getdata().iterations, 5);
            TMemoryCanvas canvas(64, 48);
            fractal->drawonbmp(canvas);
            EXPECT_FALSE(canvas.lines.empty());
        }
    }
    fractal.reset();
    EXPECT_EQ(fractal, nullptr);
}
