// The rendering time estimate scaled from a preview, and its text.
#include "video/render_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A 100 x 100 preview at 100 iterations that took 0.01 s.
const RPreviewTiming preview{0.01, 10000, 100};

TEST(VideoTimeEstimate, ScalesByFramesPixelsAndMeanLimit)
{
    const double one = videotimeestimate(preview, 1, 100, 100, 100, 100);
    EXPECT_DOUBLE_EQ(one, preview.seconds);
    EXPECT_DOUBLE_EQ(videotimeestimate(preview, 25, 100, 100, 100, 100), 25 * one);
    EXPECT_DOUBLE_EQ(videotimeestimate(preview, 1, 200, 100, 100, 100), 2 * one);
    EXPECT_DOUBLE_EQ(videotimeestimate(preview, 1, 100, 100, 100, 300), 2 * one);
    EXPECT_DOUBLE_EQ(videotimeestimate(preview, 1500, 640, 480, 100, 1000),
                     1500 * one * (640.0 * 480 / 10000) * 5.5);
}

struct UnknownCase {
    const char* name;
    RPreviewTiming preview;
    long long frames, width, height;
    int fromlimit, tolimit;
};

class VideoTimeEstimateUnknown : public testing::TestWithParam<UnknownCase> {};

TEST_P(VideoTimeEstimateUnknown, IsNegative)
{
    const UnknownCase& c = GetParam();
    EXPECT_LT(videotimeestimate(c.preview, c.frames, c.width, c.height, c.fromlimit, c.tolimit), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoTimeEstimateUnknown,
                         testing::Values(UnknownCase{"nothing_measured", RPreviewTiming{}, 10, 64, 48, 100, 100},
                                         UnknownCase{"no_frames", preview, 0, 64, 48, 100, 100},
                                         UnknownCase{"negative_frames", preview, -5, 64, 48, 100, 100},
                                         UnknownCase{"no_width", preview, 10, 0, 48, 100, 100},
                                         UnknownCase{"limits_not_positive", preview, 10, 64, 48, -100, 50},
                                         UnknownCase{"preview_limit_zero", RPreviewTiming{0.01, 10000, 0}, 10, 64,
                                                     48, 100, 100}),
                         [](const testing::TestParamInfo<UnknownCase>& info) { return info.param.name; });

struct TextCase {
    double seconds;
    const char* text;
};

class EstimateText : public testing::TestWithParam<TextCase> {};

TEST_P(EstimateText, Reads)
{
    EXPECT_EQ(estimatetext(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, EstimateText,
                         testing::Values(TextCase{-1, "?"}, TextCase{NAN, "?"}, TextCase{INFINITY, "?"},
                                         TextCase{0, "<1s"}, TextCase{0.49, "<1s"}, TextCase{0.99, "<1s"},
                                         TextCase{1.4, "~1s"}, TextCase{42, "~42s"}, TextCase{59.6, "~1m 00s"},
                                         TextCase{200, "~3m 20s"}, TextCase{3599.4, "~59m 59s"},
                                         TextCase{3600, "~1h 00m"}, TextCase{7500, "~2h 05m"}),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

} // namespace
