// The shared frame walk: frame names, corners and limits per frame, ranges, and the checks before a rendering.
#include "video/frame_loop.h"

#include "engine/counter.h"
#include "engine/mandelbrot_grid.h"
#include "support/memory_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NameCase {
    const char* prefix;
    std::int32_t index;
    const char* name;
};

class FrameFileName : public testing::TestWithParam<NameCase> {};

TEST_P(FrameFileName, IsPrefixIndexBmp)
{
    EXPECT_EQ(framefilename(GetParam().prefix, GetParam().index), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Names, FrameFileName,
                         testing::Values(NameCase{"zoom.avi", 0, "zoom.avi0.bmp"},
                                         NameCase{"zoom.avi", 9, "zoom.avi9.bmp"},
                                         NameCase{"C:\\Videos\\zoom.avi", 1499, "C:\\Videos\\zoom.avi1499.bmp"},
                                         NameCase{"", 0, "0.bmp"}, NameCase{"", 12, "12.bmp"},
                                         NameCase{"frames/f_", 100, "frames/f_100.bmp"}),
                         [](const testing::TestParamInfo<NameCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// One rendered frame as the walk left it in the engine and the canvas.
struct Frame {
    std::int32_t index;
    long double x1, y1;    // c of the top-left point
    long double xstep;     // c distance of the first two columns
    std::int32_t limit;
    std::vector<std::uint32_t> pixels;
    bool operator==(const Frame&) const = default;
};

// A small zoom, walked over first..last with a fresh engine, canvas and path.
std::vector<Frame> walk(std::int32_t first, std::int32_t last)
{
    TPointex fromp1(-2, -1), fromp2(1, 1), toP1(-1.115L, -0.412L), toP2(-0.528L, -0.018L);
    TVideo video;
    video.videoData = {&fromp1, &fromp2, &toP1, &toP2, 8, 20, 60, 16, 12};
    video.calcdifs();
    TCounter counter(nullptr);
    TMandelBrotM engine(counter);
    TMemoryCanvas canvas(16, 12);
    std::vector<Frame> frames;
    renderframes(engine, video, canvas, first, last, [&](std::int32_t index) {
        Frame f{index, engine.creal(0), engine.cimag(0), engine.creal(1) - engine.creal(0), engine.nitmax, {}};
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                f.pixels.push_back(canvas.getpixel(x, y));
        frames.push_back(f);
    });
    return frames;
}

TEST(RenderFrames, EachFrameTakesCornersAndLimitFromThePath)
{
    const std::vector<Frame> frames = walk(0, 7);
    ASSERT_EQ(frames.size(), 8u);

    TPointex fromp1(-2, -1), fromp2(1, 1), toP1(-1.115L, -0.412L), toP2(-0.528L, -0.018L);
    TVideo path;
    path.videoData = {&fromp1, &fromp2, &toP1, &toP2, 8, 20, 60, 16, 12};
    path.calcdifs();
    for (std::int32_t i = 0; i < 8; ++i) {
        const TPointex p1 = path.ntopoint1(i);
        const TPointex p2 = path.ntopoint2(i);
        EXPECT_EQ(frames[i].index, i);
        EXPECT_EQ(frames[i].x1, p1.x) << "frame " << i;
        EXPECT_EQ(frames[i].y1, p1.y) << "frame " << i;
        EXPECT_NEAR(static_cast<double>(frames[i].xstep), static_cast<double>((p2.x - p1.x) / 16), 1e-15);
        EXPECT_EQ(frames[i].limit, path.ntonumberifiterations(i)) << "frame " << i;
    }
    // The zoom shows something different in every frame.
    EXPECT_NE(frames[0].pixels, frames[7].pixels);
}

TEST(RenderFrames, ARangeGivesTheFramesOfTheFullWalk)
{
    const std::vector<Frame> full = walk(0, 7);
    for (auto [first, last] : {std::pair{0, 2}, std::pair{3, 5}, std::pair{6, 7}, std::pair{7, 7}}) {
        const std::vector<Frame> piece = walk(first, last);
        ASSERT_EQ(piece.size(), static_cast<std::size_t>(last - first + 1));
        for (std::size_t k = 0; k < piece.size(); ++k)
            EXPECT_EQ(piece[k], full[first + k]) << "frame " << first + k;
    }
}

struct RefusalCase {
    std::int64_t frames;
    const char* output;
    std::int64_t width, height;
    bool refused;
};

class VideoRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(VideoRefusal, RefusesWhatCanOnlyGiveAWrongVideo)
{
    const RefusalCase c = GetParam();
    EXPECT_EQ(videorefusal(c.frames, c.output, c.width, c.height).empty(), !c.refused);
}

INSTANTIATE_TEST_SUITE_P(Settings, VideoRefusal,
                         testing::Values(RefusalCase{1500, "zoom.avi", 480, 360, false},
                                         RefusalCase{1, "f", 1, 1, false}, RefusalCase{0, "zoom.avi", 480, 360, true},
                                         RefusalCase{-10, "zoom.avi", 480, 360, true},
                                         RefusalCase{10, "", 480, 360, true}, RefusalCase{10, "zoom", 0, 360, true},
                                         RefusalCase{10, "zoom", 480, -1, true}),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(VideoRangeError, AcceptsOnlyRangesWithinTheFrames)
{
    EXPECT_EQ(videorangeerror(0, 9, 10), "");
    EXPECT_EQ(videorangeerror(4, 4, 10), "");
    EXPECT_NE(videorangeerror(-1, 4, 10), "");
    EXPECT_NE(videorangeerror(5, 4, 10), "");
    EXPECT_NE(videorangeerror(0, 10, 10), "");
}

TEST(VideoWarnings, NameAToWindowOutsideAndAFallingCount)
{
    struct Case {
        TPointex top1, top2;
        std::int32_t toit;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {{-1, -0.5L}, {0, 0.5L}, 200, {}},
        {{-2, -1}, {1, 1}, 100, {}}, // the same window and count
        {{-3, -0.5L}, {0, 0.5L}, 100, {"last frame will not be the To window"}},
        {{-1, -0.5L}, {1.5L, 0.5L}, 100, {"last frame will not be the To window"}},
        {{-1, -0.5L}, {0, 0.5L}, 50, {"still rise"}},
        {{-1, -2}, {0, 0.5L}, 99, {"last frame will not be the To window", "still rise"}},
    };
    for (const Case& c : cases) {
        TPointex fromp1(-2, -1), fromp2(1, 1), top1 = c.top1, top2 = c.top2;
        const RVideoData data{&fromp1, &fromp2, &top1, &top2, 10, 100, c.toit, 64, 48};
        const std::vector<std::string> warnings = videowarnings(data);
        ASSERT_EQ(warnings.size(), c.mentions.size()) << "To (" << static_cast<double>(top1.x) << ", ...)";
        for (std::size_t k = 0; k < warnings.size(); ++k)
            EXPECT_NE(warnings[k].find(c.mentions[k]), std::string::npos) << warnings[k];
    }
}

} // namespace
