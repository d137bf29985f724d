// videotimeestimate - how long a zoom video will take, scaled from the latest preview calculation.
#pragma once

#include <cstdint>
#include <string>

// What the latest preview calculation measured.
struct RPreviewTiming {
    double seconds = 0;       // the counter's elapsed time of that calculation
    std::int64_t pixels = 0;  // points of the preview (0: nothing measured yet)
    std::int32_t limit = 0;   // its iteration limit
};

// Seconds the frames' calculation takes: frames x the preview's time, scaled by
// the pixels of a frame against the preview's and by the mean of the From and
// To limits against the preview's limit. Drawing and saving the frames are not
// counted. Negative (unknown) when nothing was measured or a count is not positive.
double videotimeestimate(const RPreviewTiming& preview, std::int64_t frames, std::int64_t width,
                         std::int64_t height, std::int32_t fromlimit, std::int32_t tolimit);

// The estimate as the window shows it: "<1s", "~42s", "~3m 20s", "~2h 05m";
// "?" for an unknown (negative or non-finite) estimate.
std::string estimatetext(double seconds);
