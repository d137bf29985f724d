// The zoom path: step law, normalisation, corners walked in place, iteration counts.
#include "video/zoom_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A path over owned corner points, filled the way the Create Video window fills it.
struct Path {
    TPointex fromp1, fromp2, toP1, toP2;
    TVideo video;

    Path(TPointex f1, TPointex f2, TPointex t1, TPointex t2, std::int32_t frames, std::int32_t fromit = 100,
         std::int32_t toit = 100)
        : fromp1(f1), fromp2(f2), toP1(t1), toP2(t2)
    {
        video.videoData = {&fromp1, &fromp2, &toP1, &toP2, frames, fromit, toit, 64, 48};
        video.calcdifs();
    }
};

Path halfwindow(std::int32_t frames)
{
    return Path({-2, -1}, {1, 1}, {-1, -0.5L}, {0, 0.5L}, frames);
}

struct H3Case {
    std::int32_t frames;
    long double h3;
    long double tolerance;
};

class H3 : public testing::TestWithParam<H3Case> {};

TEST_P(H3, MatchesTheReferenceValue)
{
    TVideo video;
    video.videoData.frames = GetParam().frames;
    video.calch3();
    EXPECT_NEAR(static_cast<double>(video.h3), static_cast<double>(GetParam().h3),
                static_cast<double>(GetParam().tolerance));
}

INSTANTIATE_TEST_SUITE_P(Frames, H3,
                         testing::Values(H3Case{1500, 6.92224L, 5e-6L}, H3Case{25, 6.05946L, 5e-6L},
                                         H3Case{1, 1.0L, 0.0L}),
                         [](const testing::TestParamInfo<H3Case>& info) {
                             return std::to_string(info.param.frames) + "frames";
                         });

TEST(ZoomPath, MeanStepsAreTheDistancesPerFrame)
{
    Path p = halfwindow(1500);
    EXPECT_DOUBLE_EQ(p.video.difx1, 1.0 / 1500);
    EXPECT_DOUBLE_EQ(p.video.dify1, 0.5 / 1500);
    EXPECT_DOUBLE_EQ(p.video.difx2, 1.0 / 1500);
    EXPECT_DOUBLE_EQ(p.video.dify2, 0.5 / 1500);
    EXPECT_EQ(p.video.getframecount(), 1500);
}

TEST(ZoomPath, FirstStepIsH3MeanStepsAndHalvesAfterATenth)
{
    Path p = halfwindow(1500);
    std::vector<long double> xsteps;
    long double previous = p.fromp1.x;
    for (std::int32_t n = 0; n <= 150; ++n) {
        const TPointex c = p.video.ntopoint1(n);
        xsteps.push_back(c.x - previous);
        previous = c.x;
    }
    EXPECT_NEAR(static_cast<double>(xsteps[0]), 0.0046148, 5e-8);
    EXPECT_NEAR(static_cast<double>(xsteps[150] / xsteps[0]), 0.5, 1e-15);
}

TEST(ZoomPath, WholeWalkEndsOnTheToWindow)
{
    Path p = halfwindow(1500);
    long double xsum = 0;
    long double previous = p.fromp1.x;
    TPointex c1, c2;
    for (std::int32_t n = 0; n < 1500; ++n) {
        c1 = p.video.ntopoint1(n);
        c2 = p.video.ntopoint2(n);
        xsum += c1.x - previous;
        previous = c1.x;
    }
    EXPECT_NEAR(static_cast<double>(xsum), 1.0, 1e-12);
    // The corners were moved in place and the returned copies agree with them.
    EXPECT_EQ(c1.x, p.fromp1.x);
    EXPECT_EQ(c1.y, p.fromp1.y);
    EXPECT_EQ(c2.x, p.fromp2.x);
    EXPECT_EQ(c2.y, p.fromp2.y);
    EXPECT_NEAR(static_cast<double>(p.fromp1.x), -1.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(p.fromp1.y), -0.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(p.fromp2.x), 0.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(p.fromp2.y), 0.5, 1e-12);
}

TEST(ZoomPath, OneFrameIsTheToWindowAtTheFromCount)
{
    Path p({-2, -1}, {1, 1}, {-1.115L, -0.412L}, {-0.528L, -0.018L}, 1, 100, 1000);
    EXPECT_EQ(p.video.h3, 1.0L);
    const TPointex c1 = p.video.ntopoint1(0);
    const TPointex c2 = p.video.ntopoint2(0);
    // One step of the mean (double) distance: equal to the To corner up to the double rounding.
    EXPECT_NEAR(static_cast<double>(c1.x), -1.115, 1e-15);
    EXPECT_NEAR(static_cast<double>(c1.y), -0.412, 1e-15);
    EXPECT_NEAR(static_cast<double>(c2.x), -0.528, 1e-15);
    EXPECT_NEAR(static_cast<double>(c2.y), -0.018, 1e-15);
    EXPECT_EQ(p.video.ntonumberifiterations(0), 100);
}

TEST(ZoomPath, IdenticalWindowsStayPut)
{
    Path p({-2, -1}, {1, 1}, {-2, -1}, {1, 1}, 25);
    for (std::int32_t n = 0; n < 25; ++n) {
        const TPointex c1 = p.video.ntopoint1(n);
        const TPointex c2 = p.video.ntopoint2(n);
        EXPECT_EQ(c1.x, -2.0L);
        EXPECT_EQ(c1.y, -1.0L);
        EXPECT_EQ(c2.x, 1.0L);
        EXPECT_EQ(c2.y, 1.0L);
    }
}

TEST(ZoomPath, AskingForFrameZeroTwiceMovesTwoFirstSteps)
{
    Path once = halfwindow(1500);
    Path twice = halfwindow(1500);
    const long double step = once.video.ntopoint1(0).x - (-2.0L);
    twice.video.ntopoint1(0);
    const TPointex c = twice.video.ntopoint1(0);
    EXPECT_EQ(c.x, -2.0L + step + step);
    EXPECT_EQ(twice.fromp1.x, c.x);
}

TEST(ZoomPath, CornersMoveInwardWhateverTheToSide)
{
    // To outside the From window: each corner still travels its distance inwards.
    Path p({-1, -1}, {1, 1}, {-3, -3}, {3, 3}, 10);
    for (std::int32_t n = 0; n < 10; ++n) {
        p.video.ntopoint1(n);
        p.video.ntopoint2(n);
    }
    EXPECT_NEAR(static_cast<double>(p.fromp1.x), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(p.fromp2.x), -1.0, 1e-15);
}

TEST(ZoomPath, IterationCountGrowsByOnePerFrame)
{
    Path p = Path({-2, -1}, {1, 1}, {-2, -1}, {1, 1}, 1000, 100, 1100);
    for (std::int32_t n : {0, 1, 2, 500, 998, 999})
        EXPECT_EQ(p.video.ntonumberifiterations(n), 100 + n) << "frame " << n;
}

TEST(ZoomPath, FallingCountRisesInHalvesRoundedToEven)
{
    Path p = Path({-2, -1}, {1, 1}, {-2, -1}, {1, 1}, 100, 100, 50);
    const std::int32_t expected[] = {100, 100, 101, 102, 102, 102};
    for (std::int32_t n = 0; n < 6; ++n)
        EXPECT_EQ(p.video.ntonumberifiterations(n), expected[n]) << "frame " << n;
}

TEST(ZoomPath, ExtremeCountsStayInRange)
{
    Path p = Path({-2, -1}, {1, 1}, {-2, -1}, {1, 1}, 2, INT32_MAX, INT32_MIN);
    EXPECT_EQ(p.video.ntonumberifiterations(0), INT32_MAX);
    EXPECT_EQ(p.video.ntonumberifiterations(1), INT32_MAX);
}

} // namespace
