#include "video/render_estimate.h"

#include <cmath>
#include <cstdio>

double videotimeestimate(const RPreviewTiming& preview, std::int64_t frames, std::int64_t width,
                         std::int64_t height, std::int32_t fromlimit, std::int32_t tolimit)
{
    const double meanlimit = (static_cast<double>(fromlimit) + static_cast<double>(tolimit)) / 2;
    if (preview.pixels <= 0 || preview.limit <= 0 || preview.seconds < 0 || frames <= 0 || width <= 0 ||
        height <= 0 || meanlimit <= 0)
        return -1;
    const double pixelscale = static_cast<double>(width) * static_cast<double>(height) /
                              static_cast<double>(preview.pixels);
    const double limitscale = meanlimit / static_cast<double>(preview.limit);
    return static_cast<double>(frames) * preview.seconds * pixelscale * limitscale;
}

std::string estimatetext(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return "?";
    if (seconds < 1)
        return "<1s";
    // Whole seconds are plenty for an estimate; beyond an hour, whole minutes.
    const double total = std::nearbyint(seconds);
    char text[64];
    if (total < 60)
        std::snprintf(text, sizeof text, "~%.0fs", total);
    else if (total < 3600)
        std::snprintf(text, sizeof text, "~%.0fm %02.0fs", std::floor(total / 60), std::fmod(total, 60));
    else {
        const double minutes = std::nearbyint(seconds / 60);
        std::snprintf(text, sizeof text, "~%.0fh %02.0fm", std::floor(minutes / 60), std::fmod(minutes, 60));
    }
    return text;
}
