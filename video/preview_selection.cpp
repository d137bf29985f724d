#include "video/preview_selection.h"

#include <cmath>

namespace {

long double xstep(const TPointex& p1, const TPointex& p2, int width)
{
    return std::fabs((p1.getx() - p2.getx()) / static_cast<long double>(width));
}

long double ystep(const TPointex& p1, const TPointex& p2, int height)
{
    return std::fabs((p1.gety() - p2.gety()) / static_cast<long double>(height));
}

} // namespace

void TPreviewSelection::press(const TPointex& p1, const TPointex& p2, int width, int height, int x, int y)
{
    nx1 = p1.getx() + static_cast<long double>(x) * xstep(p1, p2, width);
    ny1 = p1.gety() + static_cast<long double>(y) * ystep(p1, p2, height);
    sx1 = x;
    sy1 = y;
    clicked = true;
}

void TPreviewSelection::follow(const TPointex& p1, const TPointex& p2, int width, int height, int x, long double& x2,
                               long double& y2)
{
    const long double ndx = std::fabs(static_cast<long double>(sx1) - static_cast<long double>(x));
    const long double ratio = static_cast<long double>(height) / static_cast<long double>(width);
    const auto ndy = static_cast<std::int32_t>(sy1 + llrintl(ratio * ndx));
    x2 = p1.getx() + static_cast<long double>(x) * xstep(p1, p2, width);
    y2 = p1.gety() + static_cast<long double>(ndy) * ystep(p1, p2, height);
    sx2 = x;
    sy2 = ndy;
}

void TPreviewSelection::release(const TPointex& p1, const TPointex& p2, int width, int height, int x, long double& x2,
                                long double& y2)
{
    follow(p1, p2, width, height, x, x2, y2);
    nx2 = x2;
    ny2 = y2;
    clicked = false;
}
