#include "fractal_walk.h"

#include "fractals/sierpinski.h"
#include "support/memory_canvas.h"
#include "support/recording_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

void expectpoint(const TPointex* p, long double x, long double y)
{
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getx(), x);
    EXPECT_EQ(p->gety(), y);
}

std::unique_ptr<TSpierpTri> refined(int width, int height, int iterations)
{
    auto f = std::make_unique<TSpierpTri>(width, height);
    for (int i = 0; i < iterations; ++i)
        f->iterate();
    return f;
}

} // namespace

TEST(SierpinskiTriangle, CreationFillsTheArea)
{
    TSpierpTri f(1250, 599);
    expectpoint(f.Tri().A, 625, 0);
    expectpoint(f.Tri().B, 0, 599);
    expectpoint(f.Tri().C, 1250, 599);
    EXPECT_FALSE(f.Tri().isiterated());
    EXPECT_EQ(f.Tri().TriA(), nullptr);

    const RFractalData d = f.getdata();
    EXPECT_EQ(d.iterations, 0);
    EXPECT_EQ(d.substructures, 1);
    EXPECT_EQ(d.area, 100);
    EXPECT_EQ(d.perimeter, 0);
    EXPECT_EQ(d.calctime, 0);
    EXPECT_EQ(d.dimension, 1.58496);
    EXPECT_TRUE(d.aop);
}

TEST(SierpinskiTriangle, OneIterationMakesThreeCornerTrianglesSharingTheMidpoints)
{
    TSpierpTri f(1250, 599);
    TPointex* a = f.Tri().A;
    TPointex* b = f.Tri().B;
    TPointex* c = f.Tri().C;
    f.iterate();

    TSTriangle& t = f.Tri();
    ASSERT_TRUE(t.isiterated());
    EXPECT_EQ(t.A, a);
    TSTriangle* top = t.TriA();
    TSTriangle* left = t.TriB();
    TSTriangle* right = t.TriC();
    // D, E, F: the midpoints of A-B, B-C and A-C.
    expectpoint(top->B, 312.5L, 299.5L);
    expectpoint(left->C, 625, 599);
    expectpoint(top->C, 937.5L, 299.5L);

    EXPECT_EQ(top->A, a);
    EXPECT_EQ(left->B, b);
    EXPECT_EQ(right->C, c);
    EXPECT_EQ(top->B, left->A);  // D
    EXPECT_EQ(left->C, right->B); // E
    EXPECT_EQ(top->C, right->A); // F

    const RFractalData d = f.getdata();
    EXPECT_EQ(d.iterations, 1);
    EXPECT_EQ(d.substructures, 3);
    EXPECT_EQ(d.area, 75);
}

TEST(SierpinskiTriangle, OneIterationDrawsThreeFilledTrianglesAtRoundedCorners)
{
    TSpierpTri f(1250, 599);
    f.iterate();
    TRecordingSurface surface;
    f.draw(surface);

    // Corners C, B, A, C of each leaf, halves rounded to even.
    const std::vector<DrawnOp> expected = {
        {"polygon", {938, 300, 312, 300, 625, 0, 938, 300}},
        {"polygon", {625, 599, 0, 599, 312, 300, 625, 599}},
        {"polygon", {1250, 599, 625, 599, 938, 300, 1250, 599}},
    };
    EXPECT_EQ(drawnops(surface), expected);
}

TEST(SierpinskiTriangle, BitmapGetsClosedOutlinesInTheCanvasPen)
{
    TSpierpTri f(1250, 599);
    f.iterate();
    TMemoryCanvas canvas(1251, 600);
    canvas.setpencolor(0x123456);
    f.drawonbmp(canvas);

    const std::uint32_t pen = 0x123456;
    const std::vector<TMemoryCanvas::Line> expected = {
        {625, 0, 312, 300, pen},    {312, 300, 938, 300, pen},  {938, 300, 625, 0, pen},
        {312, 300, 0, 599, pen},    {0, 599, 625, 599, pen},    {625, 599, 312, 300, pen},
        {938, 300, 625, 599, pen},  {625, 599, 1250, 599, pen}, {1250, 599, 938, 300, pen},
    };
    EXPECT_EQ(canvas.lines, expected);
}

TEST(SierpinskiTriangle, BitmapShowsOutlinesOnlyAndKeepsWhatWasThere)
{
    TSpierpTri f(400, 200);
    f.iterate();
    f.iterate();
    TMemoryCanvas canvas(400, 201);
    canvas.setpixel(5, 5, 0x00FF00);
    canvas.setpencolor(0);
    f.drawonbmp(canvas);

    EXPECT_EQ(canvas.lines.size(), 9u * 3u);
    EXPECT_EQ(canvas.getpixel(5, 5), 0x00FF00u);
    // The inside of the top leaf stays blank although the surface would fill it.
    EXPECT_EQ(canvas.getpixel(200, 30), 0xFFFFFFu);
    EXPECT_EQ(canvas.getpixel(200, 0), 0u);
}

struct StatsCase {
    int iterations;
    double area;
};

class SierpinskiStatistics : public ::testing::TestWithParam<StatsCase> {};

TEST_P(SierpinskiStatistics, AreaShrinksByAQuarterAndPartsTriple)
{
    const auto [n, area] = GetParam();
    const auto f = refined(60, 40, n);
    const RFractalData d = f->getdata();
    EXPECT_EQ(d.iterations, n);
    EXPECT_EQ(d.area, area);
    EXPECT_EQ(d.area, static_cast<double>(100 * std::pow(0.75L, n)));
    EXPECT_EQ(d.substructures, std::pow(3.0, n));
    EXPECT_EQ(d.perimeter, 0);
    EXPECT_TRUE(d.aop);
}

INSTANTIATE_TEST_SUITE_P(Levels, SierpinskiStatistics,
                         ::testing::Values(StatsCase{0, 100}, StatsCase{1, 75}, StatsCase{2, 56.25},
                                           StatsCase{3, 42.1875}, StatsCase{4, 31.640625},
                                           StatsCase{5, 23.73046875}, StatsCase{8, 10.0112915039062500},
                                           StatsCase{10, 5.6313514709472656250}),
                         [](const auto& info) { return std::string("n").append(std::to_string(info.param.iterations)); });

TEST(SierpinskiTriangle, LeavesShareTheirCornerPoints)
{
    for (int n = 0; n <= 5; ++n) {
        auto f = refined(300, 200, n);
        const auto leaves = leavesof({&f->Tri()});
        const double three = std::pow(3.0, n);
        EXPECT_EQ(static_cast<double>(leaves.size()), three) << n;
        // Every corner is shared: the figure has (3^(n+1) + 3) / 2 distinct points.
        EXPECT_EQ(static_cast<double>(pointsof(leaves).size()), (3 * three + 3) / 2) << n;
    }
}

TEST(SierpinskiTriangle, HeightZeroGivesAFlatFigureThatStillRefines)
{
    auto f = refined(800, 0, 3);
    const auto leaves = leavesof({&f->Tri()});
    EXPECT_EQ(leaves.size(), 27u);
    for (const TPointex* p : pointsof(leaves))
        EXPECT_EQ(p->gety(), 0);
    EXPECT_EQ(f->getdata().area, 42.1875);
    EXPECT_EQ(f->getdata().substructures, 27);
}

TEST(SierpinskiTriangle, SurfaceShowsFilledTrianglesUpToSixIterationsAndOutlinesFromSeven)
{
    auto f = refined(1250, 599, 6);
    TRecordingSurface filled;
    filled.Canvas().SetBrushColor(Ad_ARGB(255, 0, 0, 0));
    f->draw(filled);
    EXPECT_EQ(filled.count("polygon"), 729u);
    EXPECT_EQ(filled.ops.size(), 729u);
    for (const auto& op : filled.ops)
        EXPECT_EQ(op.brush, Ad_ARGB(255, 0, 0, 0));

    f->iterate();
    TRecordingSurface outlined;
    f->draw(outlined);
    EXPECT_EQ(outlined.count("polygon"), 0u);
    EXPECT_EQ(outlined.count("moveto"), 2187u);
    EXPECT_EQ(outlined.count("lineto"), 3u * 2187u);
}

TEST(SierpinskiTriangle, DrawingTwiceDrawsTheSameAndChangesNothing)
{
    for (int n : {2, 7}) {
        auto f = refined(500, 300, n);
        TRecordingSurface first, second;
        f->draw(first);
        f->draw(second);
        EXPECT_EQ(drawnops(first), drawnops(second));

        TMemoryCanvas a(500, 301), b(500, 301);
        f->drawonbmp(a);
        f->drawonbmp(b);
        EXPECT_EQ(a.lines, b.lines);
        EXPECT_EQ(f->getdata().iterations, n);
        EXPECT_EQ(f->getdata().substructures, std::pow(3.0, n));
    }
}

TEST(SierpinskiTriangle, LargerBitmapShowsTheFigureTopLeftAtItsOwnSize)
{
    auto f = refined(1250, 599, 3);
    TMemoryCanvas exact(1251, 600), large(2500, 1198);
    f->drawonbmp(exact);
    f->drawonbmp(large);

    EXPECT_EQ(large.lines, exact.lines);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) {
            const std::uint32_t want = (x < exact.width() && y < exact.height()) ? exact.getpixel(x, y) : 0xFFFFFF;
            ASSERT_EQ(large.getpixel(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(large.getpixel(0, 599), 0u);
    EXPECT_EQ(large.getpixel(1250, 599), 0u);
}
