#include "cli/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int barwidth = 40;

} // namespace

TTextProgressBar::TTextProgressBar(std::FILE* nstream, bool nenabled) : stream(nstream), enabled(nenabled) {}

TTextProgressBar TTextProgressBar::onstderr()
{
    return TTextProgressBar(stderr, isatty(STDERR_FILENO) == 1);
}

std::string TTextProgressBar::line() const
{
    const double maximum = limit.load();
    const double fraction = maximum > 0 ? std::clamp(reached.load() / maximum, 0.0, 1.0) : 0.0;
    const int filled = static_cast<int>(std::floor(fraction * barwidth));
    const int percent = static_cast<int>(std::floor(fraction * 100));
    std::string text(1, '[');
    text.append(filled, '#').append(barwidth - filled, ' ');
    char number[8];
    std::snprintf(number, sizeof number, "] %3d%%", percent);
    return text.append(number);
}

void TTextProgressBar::show()
{
    visible = true;
    drawn.clear();
    refresh();
}

void TTextProgressBar::hide()
{
    if (enabled && visible && !drawn.empty()) {
        std::fprintf(stream, "\r%*s\r", static_cast<int>(drawn.size()), "");
        std::fflush(stream);
    }
    visible = false;
    drawn.clear();
}

void TTextProgressBar::refresh()
{
    if (!enabled || !visible)
        return;
    const std::string now = line();
    if (now == drawn)
        return;
    std::fprintf(stream, "\r%s", now.c_str());
    std::fflush(stream);
    drawn = now;
}
