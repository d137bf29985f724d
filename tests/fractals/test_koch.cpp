#include "fractal_walk.h"

#include "fractals/koch.h"
#include "support/memory_canvas.h"
#include "support/recording_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

template <class Fractal>
std::unique_ptr<Fractal> refined(int width, int height, int iterations)
{
    auto f = std::make_unique<Fractal>(width, height);
    for (int i = 0; i < iterations; ++i)
        f->iterate();
    return f;
}

// One leaf as the surface draws it: a move to its start and a line to its end.
std::vector<DrawnOp> segment(int x1, int y1, int x2, int y2)
{
    return {{"moveto", {x1, y1}}, {"lineto", {x2, y2}}};
}

std::vector<DrawnOp> polyline(const std::vector<std::pair<int, int>>& corners)
{
    std::vector<DrawnOp> ops;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const auto s = segment(corners[i - 1].first, corners[i - 1].second, corners[i].first, corners[i].second);
        ops.insert(ops.end(), s.begin(), s.end());
    }
    return ops;
}

} // namespace

TEST(KochCurve, CreationIsOneHorizontalSegmentAtHalfHeight)
{
    TKochCur f(1250, 599);
    EXPECT_EQ(f.line().A->getx(), 0);
    EXPECT_EQ(f.line().A->gety(), 299.5L);
    EXPECT_EQ(f.line().B->getx(), 1250);
    EXPECT_EQ(f.line().B->gety(), 299.5L);
    EXPECT_EQ(f.line().angle, 0);

    TRecordingSurface surface;
    f.draw(surface);
    EXPECT_EQ(drawnops(surface), segment(0, 300, 1250, 300));

    const RFractalData d = f.getdata();
    EXPECT_EQ(d.iterations, 0);
    EXPECT_EQ(d.substructures, 1);
    EXPECT_EQ(d.perimeter, 1);
    EXPECT_EQ(d.area, 0);
    EXPECT_EQ(d.dimension, 1.26);
    EXPECT_FALSE(d.aop);
}

TEST(KochCurve, OneIterationBendsTheMiddleThirdUpwards)
{
    TKochCur f(1250, 599);
    TPointex* a = f.line().A;
    TPointex* b = f.line().B;
    f.iterate();

    TKochline& l = f.line();
    ASSERT_TRUE(l.isiterated());
    const TPointex* c = l.LA()->B;
    const TPointex* d = l.LB()->B;
    const TPointex* e = l.LC()->B;
    EXPECT_NEAR(static_cast<double>(c->getx()), 416.667, 1e-3);
    EXPECT_NEAR(static_cast<double>(c->gety()), 299.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(d->getx()), 625.000, 1e-3);
    EXPECT_NEAR(static_cast<double>(d->gety()), -61.344, 1e-3);
    EXPECT_NEAR(static_cast<double>(e->getx()), 833.333, 1e-3);
    EXPECT_NEAR(static_cast<double>(e->gety()), 299.5, 1e-9);

    EXPECT_EQ(l.LA()->A, a);
    EXPECT_EQ(l.LB()->A, c);
    EXPECT_EQ(l.LC()->A, d);
    EXPECT_EQ(l.LD()->A, e);
    EXPECT_EQ(l.LD()->B, b);

    EXPECT_NEAR(l.LA()->angle, 0, 1e-12);
    EXPECT_NEAR(l.LB()->angle, -1.047197551, 1e-9);
    EXPECT_NEAR(l.LC()->angle, 1.047197551, 1e-9);
    EXPECT_NEAR(l.LD()->angle, 0, 1e-9);

    TRecordingSurface surface;
    f.draw(surface);
    EXPECT_EQ(drawnops(surface), polyline({{0, 300}, {417, 300}, {625, -61}, {833, 300}, {1250, 300}}));
    EXPECT_EQ(f.getdata().iterations, 1);
    EXPECT_EQ(f.getdata().substructures, 4);
}

TEST(KochSnowflake, CreationLaysOutATriangleOfThreeQuartersOfTheSmallerSide)
{
    TKochSFlake f(1250, 599);
    TKochline& bottom = f.LA();
    TKochline& right = f.LB();
    TKochline& left = f.LC();
    // Corners: A bottom-left, B bottom-right, C top; each shared by two sides.
    const TPointex* a = bottom.B;
    const TPointex* b = bottom.A;
    const TPointex* c = right.A;
    EXPECT_EQ(right.B, b);
    EXPECT_EQ(left.A, a);
    EXPECT_EQ(left.B, c);

    EXPECT_EQ(a->getx(), 312.5L);
    EXPECT_EQ(a->gety(), 449.25L);
    EXPECT_EQ(b->getx(), 312.5L + 449.25L);
    EXPECT_EQ(b->gety(), 449.25L);
    EXPECT_NEAR(static_cast<double>(c->getx()), 537.125, 1e-3);
    EXPECT_NEAR(static_cast<double>(c->gety()), 60.188, 1e-3);

    EXPECT_EQ(bottom.angle, std::numbers::pi);
    EXPECT_NEAR(right.angle, 1.047197551, 1e-9);
    EXPECT_NEAR(left.angle, -1.047197551, 1e-9);

    TRecordingSurface surface;
    f.draw(surface);
    std::vector<DrawnOp> expected = segment(762, 449, 312, 449);
    for (const auto& s : {segment(537, 60, 762, 449), segment(312, 449, 537, 60)})
        expected.insert(expected.end(), s.begin(), s.end());
    EXPECT_EQ(drawnops(surface), expected);

    const RFractalData d = f.getdata();
    EXPECT_EQ(d.iterations, 0);
    EXPECT_EQ(d.substructures, 3);
    EXPECT_EQ(d.perimeter, 3);
    EXPECT_EQ(d.dimension, 1.26);
    EXPECT_FALSE(d.aop);
}

TEST(KochSnowflake, SquareAreaGivesSideOfThreeQuartersAndCornerAtAQuarter)
{
    TKochSFlake f(400, 400);
    const TPointex* a = f.LA().B;
    const TPointex* b = f.LA().A;
    EXPECT_EQ(a->getx(), 100);
    EXPECT_EQ(a->gety(), 300);
    EXPECT_EQ(b->getx() - a->getx(), 300);
}

TEST(KochSnowflake, BumpsTurnOutwards)
{
    auto f = refined<TKochSFlake>(1250, 599, 1);
    const long double bottom = f->LA().A->gety();
    // The bottom side runs right to left, so its bump points down, away from the triangle.
    EXPECT_GT(f->LA().LB()->B->gety(), bottom + 100);
    // The left side runs upwards: its bump points left of the side's midpoint.
    const long double midx = (f->LC().A->getx() + f->LC().B->getx()) / 2;
    EXPECT_LT(f->LC().LB()->B->getx(), midx - 50);
}

TEST(KochCurve, WideAreaLetsTheBumpsLeaveTheAreaWithoutRescaling)
{
    auto f = refined<TKochCur>(3000, 100, 2);
    long double top = 0;
    for (const TPointex* p : pointsof(leavesof({&f->line()})))
        top = std::min(top, p->gety());
    EXPECT_LT(top, -500);
    EXPECT_EQ(f->line().A->getx(), 0);
    EXPECT_EQ(f->line().B->getx(), 3000);
}

class KochStatistics : public ::testing::TestWithParam<int> {};

TEST_P(KochStatistics, PerimeterGrowsByAThirdAndPartsQuadruple)
{
    const int n = GetParam();
    const double grow = std::pow(4.0 / 3.0, n);
    const double four = std::pow(4.0, n);

    const RFractalData curve = refined<TKochCur>(200, 100, n)->getdata();
    EXPECT_EQ(curve.iterations, n);
    EXPECT_DOUBLE_EQ(curve.perimeter, grow);
    EXPECT_EQ(curve.substructures, four);
    EXPECT_EQ(curve.area, 0);

    const RFractalData flake = refined<TKochSFlake>(200, 100, n)->getdata();
    EXPECT_EQ(flake.iterations, n);
    EXPECT_DOUBLE_EQ(flake.perimeter, 3 * grow);
    EXPECT_EQ(flake.substructures, 3 * four);
    EXPECT_EQ(flake.area, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, KochStatistics, ::testing::Values(0, 1, 2, 3, 5, 7),
                         [](const auto& info) { return std::string("n").append(std::to_string(info.param)); });

TEST(KochFractals, LeavesShareTheirEndPoints)
{
    for (int n = 0; n <= 5; ++n) {
        const double four = std::pow(4.0, n);
        auto curve = refined<TKochCur>(300, 200, n);
        const auto segments = leavesof({&curve->line()});
        EXPECT_EQ(static_cast<double>(segments.size()), four);
        EXPECT_EQ(static_cast<double>(pointsof(segments).size()), four + 1) << n;

        auto flake = refined<TKochSFlake>(300, 200, n);
        const auto sides = leavesof({&flake->LA(), &flake->LB(), &flake->LC()});
        EXPECT_EQ(static_cast<double>(sides.size()), 3 * four);
        EXPECT_EQ(static_cast<double>(pointsof(sides).size()), 3 * four) << n;
    }
}

TEST(KochFractals, SurfaceAndBitmapDrawEveryLeafInTreeOrder)
{
    auto flake = refined<TKochSFlake>(900, 700, 3);
    const auto leaves = leavesof({&flake->LA(), &flake->LB(), &flake->LC()});
    std::vector<DrawnOp> expected;
    std::vector<TMemoryCanvas::Line> expectedlines;
    for (TKochline* l : leaves) {
        const auto s = segment(l->A->getrx(), l->A->getry(), l->B->getrx(), l->B->getry());
        expected.insert(expected.end(), s.begin(), s.end());
        expectedlines.push_back({l->A->rx, l->A->ry, l->B->rx, l->B->ry, 0x0000FF});
    }

    TRecordingSurface surface;
    flake->draw(surface);
    EXPECT_EQ(drawnops(surface), expected);

    TMemoryCanvas canvas(900, 700);
    canvas.setpencolor(0x0000FF);
    flake->drawonbmp(canvas);
    EXPECT_EQ(canvas.lines, expectedlines);
}

TEST(KochFractals, DrawingTwiceDrawsTheSame)
{
    std::vector<std::unique_ptr<TFractal>> fractals;
    fractals.push_back(refined<TKochCur>(640, 480, 4));
    fractals.push_back(refined<TKochSFlake>(640, 480, 4));
    for (auto& f : fractals) {
        const RFractalData before = f->getdata();
        TRecordingSurface first, second;
        f->draw(first);
        f->draw(second);
        EXPECT_EQ(drawnops(first), drawnops(second));
        TMemoryCanvas a(640, 480), b(640, 480);
        f->drawonbmp(a);
        f->drawonbmp(b);
        EXPECT_EQ(a.lines, b.lines);
        EXPECT_EQ(f->getdata().iterations, before.iterations);
        EXPECT_EQ(f->getdata().perimeter, before.perimeter);
    }
}
