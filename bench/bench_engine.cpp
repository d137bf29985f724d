// bench_engine - times the grid's iterate on the default window and prints the figures.
#include "engine/mandelbrot_grid.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

struct Figures {
    std::int64_t points = 0;
    std::int64_t iterations = 0; // sum of nit over all points
    double seconds = 0;
};

Figures timeiterate(TMandelBrotM& grid, std::int32_t limit)
{
    const auto start = std::chrono::steady_clock::now();
    grid.iterate(limit);
    Figures f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (std::int32_t i = 0; i < grid.columns(); ++i)
        for (std::int32_t k = 0; k < grid.rows(); ++k) {
            ++f.points;
            f.iterations += grid.state(i, k).nit();
        }
    return f;
}

} // namespace

int main()
{
    constexpr std::int32_t width = 1250;
    constexpr std::int32_t height = 599;
    TCounter counter(nullptr);
    TMandelBrotM grid(counter);
    std::printf("engine iterate, window (-2,-1)-(1,1), %dx%d, %d threads\n", width, height, grid.cpucount);
    std::printf("%8s %10s %14s %10s %16s %12s\n", "limit", "points", "iterations", "seconds", "iterations/s",
                "bytes/point");
    for (std::int32_t limit : {100, 1000, 10000}) {
        grid.setdim(width, height, TPointex(-2, -1), TPointex(1, 1));
        const Figures f = timeiterate(grid, limit);
        const double bytesperpoint = static_cast<double>(grid.memorybytes()) / static_cast<double>(f.points);
        std::printf("%8d %10lld %14lld %10.3f %16.4g %12.1f\n", limit, static_cast<long long>(f.points),
                    static_cast<long long>(f.iterations), f.seconds, static_cast<double>(f.iterations) / f.seconds,
                    bytesperpoint);
    }
    return 0;
}
