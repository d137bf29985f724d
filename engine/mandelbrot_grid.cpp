#include "engine/mandelbrot_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <typeinfo>
#include <utility>

TMandelBrotP TMMPunkte::point(std::int32_t i, std::int32_t k) const
{
    TMandelBrotP p(creal(i), cimag(k));
    const TPointState& s = state(i, k);
    p.nitmax = calculated ? nitmax : 0;
    p.nit = s.nit();
    p.abs = s.abs();
    p.divergating = s.divergating();
    return p;
}

void TMMPunkte::copypoints(const TMMPunkte& other)
{
    data = other.data;
    ncolumns = other.ncolumns;
    nrows = other.nrows;
    x0 = other.x0;
    y0 = other.y0;
    xstep = other.xstep;
    ystep = other.ystep;
    deep = other.deep;
    orbit = other.orbit;
    bla = other.bla;
    nitmax = other.nitmax;
    calculated = other.calculated;
}

namespace {

// One job of a grid's calculation on a worker thread, counted like a strip.
class TJobWorker : public TMMWorker {
public:
    TJobWorker(TMMPunkte& grid, std::function<void()> njob) : job(std::move(njob)) { mm = &grid; }

protected:
    void work() override { job(); }

private:
    std::function<void()> job;
};

} // namespace

TMandelBrotM::TMandelBrotM(TCounter& ncounter) : TMMPunkte(ncounter), cpucount(GetCPUCount()) {}

// Images are released before the bitmaps they were made from.
TMandelBrotM::~TMandelBrotM()
{
    adimages.clear();
    bitmaps.clear();
}

void TMandelBrotM::setoptions(const RColorOptions&) {}

void TMandelBrotM::emptypoints()
{
    // swap, not clear: the memory of a large grid is given back at once, and a
    // moved-from vector is only valid, not necessarily empty.
    std::vector<TPointState>().swap(data);
    ncolumns = 0;
    nrows = 0;
    calculated = false;
    deep.reset();
    orbit.reset();
    bla.reset();
}

TMMPunkte TMandelBrotM::takepoints()
{
    TMMPunkte taken(std::move(static_cast<TMMPunkte&>(*this)));
    emptypoints();
    bitdrawn = false;
    return taken;
}

void TMandelBrotM::putbackpoints(TMMPunkte&& points)
{
    TCounter* const owncounter = counter;
    const TCancelFlag* const owncancel = cancel;
    static_cast<TMMPunkte&>(*this) = std::move(points);
    counter = owncounter;
    cancel = owncancel;
    bitdrawn = false;
}

void TMandelBrotM::setdim(std::int32_t width, std::int32_t height, const TPointex& p1, const TPointex& p2)
{
    emptypoints();
    if (width < 0 || height < 0)
        throw std::out_of_range("setdim: width and height must not be negative");

    const long double dx = p1.x - p2.x;
    const long double dy = p1.y - p2.y;
    x0 = p1.x;
    y0 = p1.y;
    xstep = width > 0 ? std::fabs(dx / width) : 0;
    ystep = height > 0 ? std::fabs(dy / height) : 0;

    const std::int32_t r = width == 0 ? 0 : height;
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(r);
    if (count > data.max_size())
        throw std::bad_alloc();
    data.resize(static_cast<std::size_t>(count));
    ncolumns = width;
    nrows = r;
}

void TMandelBrotM::setdim(std::int32_t width, std::int32_t height, const TDeepWindow& window)
{
    const TPointex p1(window.x1.toLongDouble(), window.y1.toLongDouble());
    const TPointex p2(window.x2.toLongDouble(), window.y2.toLongDouble());
    if (width < 0 || height < 0) {
        setdim(width, height, p1, p2); // empties the grid and throws
        return;
    }
    const TDeepPlacement placement(width, height, window);
    setdim(width, height, p1, p2);
    if (placement.resolvedby80bits())
        return;
    deep = std::make_shared<const TDeepGrid>(placement);
    xstep = placement.xstep().toLongDouble();
    ystep = placement.ystep().toLongDouble();
}

std::int32_t TMandelBrotM::numberofparts() const
{
    return static_cast<std::int32_t>((static_cast<std::int64_t>(ncolumns) + w - 1) / w);
}

std::pair<std::int32_t, std::int32_t> TMandelBrotM::strip(std::int32_t I) const
{
    const std::int64_t first = static_cast<std::int64_t>(I) * w;
    const std::int64_t end = std::min<std::int64_t>(first + w, ncolumns);
    return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(end - 1)};
}

bool TMandelBrotM::iterate(std::int32_t n)
{
    nitmax = n;
    calculated = true;
    counter->reset();
    counter->settocalc(columns(), rows());
    counter->startcalc();
    orbit.reset();
    bla.reset();
    TWorkerPool pool(*counter, starter);
    // A deep window's reference first, which every strip reads: on a worker of
    // its own, so that this thread's wait keeps the progress display (and its
    // Cancel) alive while the orbit is computed, which can take long.
    bool referenceready = !deep;
    if (deep) {
        auto reference = std::make_shared<TReferenceOrbit>();
        std::shared_ptr<const TBlaTable> table;
        pool.start(
            [&] {
                return std::make_unique<TJobWorker>(*this, [&] {
                    reference->compute(deep->referencereal(), deep->referenceimag(), n,
                                       deep->placement().precision(), cancel);
                    if (tableruns)
                        table = std::make_shared<const TBlaTable>(*reference, deep->dcmax(), cpucount + 1);
                    referenceready = true;
                });
            },
            0);
        orbit = std::move(reference);
        bla = std::move(table);
    }
    for (std::int32_t I = 0; I < numberofparts() && referenceready; ++I) {
        if (cancel && cancel->requested())
            break;
        const auto [x1, x2] = strip(I);
        const bool started = pool.start(
            [&, x1 = x1, x2 = x2] {
                auto worker = std::make_unique<TMMThreadIterate>();
                worker->setdimensions(x1, 0, x2, rows() - 1, *this);
                return worker;
            },
            cpucount);
        if (!started)
            break;
    }
    pool.waitall();
    counter->endcalc();
    bitdrawn = false;
    pool.rethrow();
    if (cancel && cancel->requested()) {
        calculated = false;
        return false;
    }
    return true;
}

void TMandelBrotM::draw(TDrawTarget& ncanvas, std::int32_t ndid)
{
    if (ndid == surfacemode)
        drawmulti(dynamic_cast<TAdDraw&>(ncanvas));
    else if (ndid == rastermode)
        drawraster(dynamic_cast<TRasterCanvas&>(ncanvas));
}

void TMandelBrotM::drawfromto(std::int32_t, std::int32_t, std::int32_t, std::int32_t, TDrawTarget& ncanvas,
                              std::int32_t ndid)
{
    draw(ncanvas, ndid);
}

void TMandelBrotM::drawraster(TRasterCanvas& canvas)
{
    const TRasterColours colours(getcoloroptions());
    // Strips write disjoint columns. A canvas that takes columns from several
    // threads at once is drawn by as many workers as a calculation; any other
    // gets bound 0, so each worker ends before the next starts.
    const std::int32_t bound = canvas.concurrentcolumns() ? cpucount : 0;
    TWorkerPool pool(*counter, starter);
    for (std::int32_t I = 0; I < numberofparts(); ++I) {
        const auto [x1, x2] = strip(I);
        const bool started = pool.start(
            [&, x1 = x1, x2 = x2] {
                auto worker = std::make_unique<TMMThreadDraw>();
                worker->setdimensions(x1, 0, x2, rows() - 1, *this, canvas, colours);
                return worker;
            },
            bound);
        if (!started)
            break;
    }
    pool.waitall();
    pool.rethrow();
}

void TMandelBrotM::drawmonocore(TDrawTarget& ncanvas, std::int32_t ndid)
{
    if (ndid == rastermode)
        drawrastermono(dynamic_cast<TRasterCanvas&>(ncanvas));
}

void TMandelBrotM::drawrastermono(TRasterCanvas& canvas)
{
    const TRasterColours colours(getcoloroptions());
    for (std::int32_t i = 0; i < columns(); ++i)
        drawrastercolumn(*this, colours, i, 0, rows() - 1, canvas);
}

void TMandelBrotM::drawmulti(TAdDraw& addraw)
{
    if (!bitdrawn) {
        adimages.clear();
        bitmaps.clear();
        const std::int32_t parts = numberofparts();
        bitmaps.resize(static_cast<std::size_t>(parts));
        const RColorOptions options = getcoloroptions();
        TWorkerPool pool(*counter, starter);
        for (std::int32_t I = 0; I < parts; ++I) {
            const auto [x1, x2] = strip(I);
            bitmaps[static_cast<std::size_t>(I)] = std::make_unique<TAdBitmap>();
            TAdBitmap& bitmap = *bitmaps[static_cast<std::size_t>(I)];
            const bool started = pool.start(
                [&, x1 = x1, x2 = x2] {
                    auto worker = std::make_unique<TMMThreadDraw>();
                    worker->setdimensions(x1, 0, x2, rows() - 1, *this, bitmap, options);
                    return worker;
                },
                cpucount);
            if (!started)
                break;
        }
        pool.waitall();
        pool.rethrow();

        // The cache counts only once every image is made; a failure part way
        // leaves no cache, so the next drawing builds it again.
        try {
            for (std::size_t I = 0; I < bitmaps.size(); ++I) {
                adimages.push_back(addraw.CreateImage());
                adimages.back()->LoadFromGraphic(*bitmaps[I]);
                adimages.back()->Restore();
            }
        } catch (...) {
            adimages.clear();
            throw;
        }
        bitdrawn = true;
    }
    for (std::size_t I = 0; I < adimages.size(); ++I)
        adimages[I]->Draw(addraw, static_cast<int>(I) * w, 0, 0);
}

std::uint64_t TMandelBrotM::deepbytes(std::int32_t nitmax)
{
    // Both below 2^40 for any 32-bit limit: the sum cannot wrap.
    return TReferenceOrbit::bytes(nitmax) + TBlaTable::bytes(nitmax);
}

std::uint64_t TMandelBrotM::gridbytes(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const std::uint64_t points = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (points / static_cast<std::uint64_t>(width) != static_cast<std::uint64_t>(height) ||
        points > std::numeric_limits<std::uint64_t>::max() / sizeof(TPointState))
        return std::numeric_limits<std::uint64_t>::max();
    return points * sizeof(TPointState);
}
