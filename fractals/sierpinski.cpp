#include "fractals/sierpinski.h"

void TSTriangle::iterate(Store& store)
{
    if (iterated) {
        sub[0].iterate(store);
        sub[1].iterate(store);
        sub[2].iterate(store);
        return;
    }
    // The shape invariant lets every horizontal position come from the base and
    // every vertical one from between A and the base.
    const long double quarter = (C->x - B->x) / 4;
    const long double midy = A->y + (C->y - A->y) / 2;
    TPointex* p = store.points.take(3);
    TPointex* D = p;
    TPointex* E = p + 1;
    TPointex* F = p + 2;
    D->setxy(B->x + quarter, midy);
    E->setxy(B->x + (C->x - B->x) / 2, C->y);
    F->setxy(B->x + (C->x - B->x) / 4 * 3, midy);
    sub = store.parts.take(3);
    sub[0] = TSTriangle(A, D, F);
    sub[1] = TSTriangle(D, B, E);
    sub[2] = TSTriangle(F, E, C);
    iterated = true;
}

void TSTriangle::draw(TAdCanvas& canvas)
{
    if (iterated) {
        sub[0].draw(canvas);
        sub[1].draw(canvas);
        sub[2].draw(canvas);
        return;
    }
    canvas.MoveTo(A->getrx(), A->getry());
    canvas.LineTo(B->getrx(), B->getry());
    canvas.LineTo(C->getrx(), C->getry());
    canvas.LineTo(A->getrx(), A->getry());
}

void TSTriangle::drawpoly(TAdCanvas& canvas, std::vector<std::pair<int, int>>& corners)
{
    if (iterated) {
        sub[0].drawpoly(canvas, corners);
        sub[1].drawpoly(canvas, corners);
        sub[2].drawpoly(canvas, corners);
        return;
    }
    corners.clear();
    corners.emplace_back(C->getrx(), C->getry());
    corners.emplace_back(B->getrx(), B->getry());
    corners.emplace_back(A->getrx(), A->getry());
    corners.emplace_back(C->getrx(), C->getry());
    canvas.Polygon(corners);
}

void TSTriangle::drawonbmp(TRasterCanvas& canvas)
{
    if (iterated) {
        sub[0].drawonbmp(canvas);
        sub[1].drawonbmp(canvas);
        sub[2].drawonbmp(canvas);
        return;
    }
    canvas.moveto(A->getrx(), A->getry());
    canvas.lineto(B->getrx(), B->getry());
    canvas.lineto(C->getrx(), C->getry());
    canvas.lineto(A->getrx(), A->getry());
}

TSpierpTri::TSpierpTri(std::int32_t width, std::int32_t heigth)
{
    store.points.reserve(3);
    store.parts.reserve(1);
    TPointex* p = store.points.take(3);
    p[0].setxy(static_cast<long double>(width) / 2, 0);
    p[1].setxy(0, heigth);
    p[2].setxy(width, heigth);
    root = store.parts.take(1);
    *root = TSTriangle(&p[0], &p[1], &p[2]);
    store.leaves = 1;
    data.substructures = 1;
    data.dimension = 1.58496;
    data.area = 100;
    data.aop = true;
}

void TSpierpTri::drawonbmp(TRasterCanvas& canvas)
{
    TFractal::drawonbmp(canvas);
    root->drawonbmp(canvas);
}

void TSpierpTri::draw(TAdDraw& addraw)
{
    TFractal::draw(addraw);
    TAdCanvas& canvas = addraw.Canvas();
    if (data.iterations > 6) {
        root->draw(canvas);
    } else {
        std::vector<std::pair<int, int>> corners;
        corners.reserve(4);
        root->drawpoly(canvas, corners);
    }
}

void TSpierpTri::iterate()
{
    // Room for the whole next level is made before anything changes, so a refusal
    // leaves the statistics and the tree as they were.
    store.prepare(memorybudget());
    TFractal::iterate();
    data.substructures = static_cast<double>(intpower(3, data.iterations));
    data.area = static_cast<double>(static_cast<long double>(data.area) * 0.75L);
    root->iterate(store);
    store.leaves *= 3;
}
