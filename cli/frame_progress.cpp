#include "cli/frame_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int barwidth = 20;

std::string duration(double seconds)
{
    const long long s = std::llround(seconds);
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

} // namespace

TFrameProgress::TFrameProgress(std::FILE* nstream, bool nenabled, std::int64_t ntotal)
    : stream(nstream), enabled(nenabled), total(ntotal)
{
}

TFrameProgress TFrameProgress::onstderr(std::int64_t total)
{
    return TFrameProgress(stderr, isatty(STDERR_FILENO) == 1, total);
}

std::string TFrameProgress::line(std::int64_t done, std::int64_t total, double elapsed)
{
    const double fraction = total > 0 ? std::clamp(static_cast<double>(done) / total, 0.0, 1.0) : 0.0;
    const int filled = static_cast<int>(std::floor(fraction * barwidth));
    std::string text(1, '[');
    text.append(filled, '#').append(barwidth - filled, ' ').append("] ");
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%lld/%lld frames", static_cast<long long>(done),
                  static_cast<long long>(total));
    text += numbers;
    if (done > 0 && elapsed > 0) {
        const double rate = done / elapsed;
        std::snprintf(numbers, sizeof numbers, "  %.1f fps  %s left", rate, duration((total - done) / rate).c_str());
        text += numbers;
    }
    return text;
}

void TFrameProgress::start()
{
    started = std::chrono::steady_clock::now();
    done = 0;
    draw();
}

void TFrameProgress::framedone()
{
    ++done;
    draw();
}

void TFrameProgress::finish()
{
    if (enabled && drawnlength > 0) {
        std::fprintf(stream, "\r%*s\r", static_cast<int>(drawnlength), "");
        std::fflush(stream);
    }
    drawnlength = 0;
}

void TFrameProgress::draw()
{
    if (!enabled)
        return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string text = line(done, total, elapsed);
    // Pad over a longer previous line.
    std::fprintf(stream, "\r%-*s", static_cast<int>(std::max(drawnlength, text.size())), text.c_str());
    std::fflush(stream);
    drawnlength = text.size();
}
