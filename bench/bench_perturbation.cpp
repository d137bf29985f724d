// bench_perturbation - deep windows: perturbation step by step and with the table of runs against an MPFR brute force per pixel.
//   bench_perturbation              512 x 384 pictures; the brute force takes every 16th pixel of every 16th row
//   bench_perturbation --size=WxH   another picture size (the brute force takes a lattice of about 32 x 24 pixels)
// The brute force iterates a lattice of the picture's pixels on 2 threads; its time is scaled to the whole
// picture. The engine calculates every pixel on 2 threads, reference orbit and table included; 512 columns
// are four strips, which two threads share evenly (320 are two and a half). Each ratio is printed from
// wall-clock time and from the CPU time of the process, which a machine shared with other jobs disturbs less.
// The three calculations take turns three times and each figure is the median of its three: the speed of a
// shared machine drifts by 10 to 30 % within minutes.
#include "engine/mandelbrot_grid.h"
#include "support/mpfr_brute_force.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct TDeepBenchWindow {
    const char* name;
    const char* re;
    const char* im;
    const char* width;
    std::int32_t limit;
};

const TDeepBenchWindow windows[] = {
    // A minibrot of period 4180 with its surroundings in the seahorse valley.
    {"seahorse 1e-22", "-0.743644185232040744326775041918766059030158618",
     "0.131826726790610997830480137771386668768728203", "1e-22", 50000},
    // Beside the Misiurewicz point i, 1e-30, 1e-100, 1e-400 and 1e-1000 wide.
    {"near i 1e-30", "1.3e-31", "1", "1e-30", 5000},
    {"near i 1e-100", "1.3e-101", "1", "1e-100", 5000},
    {"near i 1e-400", "1.3e-401", "1", "1e-400", 5000},
    {"near i 1e-1000", "1.3e-1001", "1", "1e-1000", 5000},
};

// Wall-clock and CPU seconds (of every thread of the process) since construction.
class TStopwatch {
public:
    double wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
    double cpu() const { return static_cast<double>(std::clock() - cpustart) / CLOCKS_PER_SEC; }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::clock_t cpustart = std::clock();
};

struct TTimes {
    double wall, cpu;
};

// The median of three measurements, wall-clock and CPU time each.
TTimes median(std::vector<TTimes> times)
{
    auto middle = [&](double TTimes::*part) {
        std::vector<double> v;
        for (const TTimes& t : times)
            v.push_back(t.*part);
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {middle(&TTimes::wall), middle(&TTimes::cpu)};
}

TTimes calculate(TMandelBrotM& grid, const TDeepWindow& window, std::int32_t width, std::int32_t height,
                 std::int32_t limit, bool tableruns)
{
    grid.setcpucount(1); // the throttle lets cpucount + 1 workers run: 2 threads
    grid.tableruns = tableruns;
    const TStopwatch watch;
    grid.setdim(width, height, window);
    grid.iterate(limit);
    return {watch.wall(), watch.cpu()};
}

// Lattice pixels whose nit or escape differ between the grid and the brute force.
std::int64_t differences(const TMandelBrotM& grid, const std::vector<TPointState>& lattice, std::int32_t columns,
                         std::int32_t rows, std::int32_t every)
{
    std::int64_t count = 0;
    for (std::int32_t i = 0; i < columns; ++i)
        for (std::int32_t k = 0; k < rows; ++k) {
            const TPointState& a = grid.state(i * every, k * every);
            const TPointState& b = lattice[static_cast<std::size_t>(i) * static_cast<std::size_t>(rows) +
                                           static_cast<std::size_t>(k)];
            count += a.nit() != b.nit() || a.divergating() != b.divergating() ? 1 : 0;
        }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    std::int32_t width = 512, height = 384;
    if (argc > 1 && std::strncmp(argv[1], "--size=", 7) == 0 && std::sscanf(argv[1] + 7, "%dx%d", &width, &height) != 2)
        return 2;
    const std::int32_t every = std::max(1, width / 32);
    const std::int32_t columns = width / every, rows = height / every;
    std::printf("%dx%d pictures on 2 threads; MPFR brute force on a %dx%d lattice (every %d pixels) on 2 threads, "
                "scaled to the picture\n",
                width, height, columns, rows, every);
    std::printf("%-15s %6s %6s | %9s %10s | %8s %8s | %8s %8s | %7s | %-17s | %s\n", "window", "limit", "bits",
                "MPFR s", "scaled s", "plain s", "x MPFR", "runs s", "x MPFR", "runs x", "CPU: plain / runs",
                "lattice diffs plain/runs");
    TCounter counter(nullptr);
    TMandelBrotM grid(counter);
    for (const TDeepBenchWindow& w : windows) {
        const TDeepWindow window = TDeepWindow::around(*TDeepReal::parse(w.re), *TDeepReal::parse(w.im),
                                                       *TDeepReal::parse(w.width), width, height);
        const TDeepPlacement placement(width, height, window);
        // The lattice: every `every`-th pixel from the corner, as a grid of its own.
        const long bits = placement.precision() + 64;
        const double factor = (static_cast<double>(width) * height) / (static_cast<double>(columns) * rows);
        std::vector<TTimes> brutes, plains, runss;
        std::vector<TPointState> lattice;
        std::int64_t plaindiffs = 0, runsdiffs = 0;
        for (int turn = 0; turn < 3; ++turn) {
            const TStopwatch watch;
            lattice = mpfrbruteforce(window.x1.text(), window.y1.text(), placement.creal(columns * every).text(),
                                     placement.cimag(rows * every).text(), columns, rows, w.limit, bits, 2);
            brutes.push_back({watch.wall() * factor, watch.cpu() * factor});
            plains.push_back(calculate(grid, window, width, height, w.limit, false));
            plaindiffs = differences(grid, lattice, columns, rows, every);
            runss.push_back(calculate(grid, window, width, height, w.limit, true));
            runsdiffs = differences(grid, lattice, columns, rows, every);
        }
        const TTimes brute = median(brutes), plain = median(plains), runs = median(runss);
        std::printf("%-15s %6d %6ld | %9.2f %10.1f | %8.3f %8.0f | %8.3f %8.0f | %7.1f | %7.0f / %7.0f | %lld / %lld of %d\n",
                    w.name, w.limit, bits, brute.wall / factor, brute.wall, plain.wall, brute.wall / plain.wall,
                    runs.wall, brute.wall / runs.wall, plain.wall / runs.wall, brute.cpu / plain.cpu,
                    brute.cpu / runs.cpu, static_cast<long long>(plaindiffs), static_cast<long long>(runsdiffs),
                    columns * rows);
        std::printf("%-15s CPU s: MPFR %.2f, scaled %.1f; plain %.3f; runs %.3f\n", "", brute.cpu / factor, brute.cpu,
                    plain.cpu, runs.cpu);
        std::fflush(stdout);
    }
    return 0;
}
