#include "fractals/koch.h"

#include <cmath>

TKochline::TKochline(TPointex* NA, TPointex* NB)
    : A(NA), B(NB), angle(static_cast<double>(std::atan2(NB->y - NA->y, NB->x - NA->x)))
{
}

void TKochline::iterate(Store& store)
{
    if (iterated) {
        for (int i = 0; i < 4; ++i)
            sub[i].iterate(store);
        return;
    }
    const long double dx = A->x - B->x;
    const long double dy = A->y - B->y;
    // The length passes through a double, as the angle does.
    const long double length = static_cast<double>(std::sqrt(dx * dx + dy * dy));
    const long double a = angle;
    TPointex* p = store.points.take(3);
    TPointex* C = p;
    TPointex* D = p + 1;
    TPointex* E = p + 2;
    C->setxy(A->x + std::cos(a) * length / 3, A->y + std::sin(a) * length / 3);
    D->setxy(C->x + std::cos(a - kochbump) * length / 3, C->y + std::sin(a - kochbump) * length / 3);
    // E is reached from the tip, not computed from A and B.
    E->setxy(D->x + std::cos(a + kochbump) * length / 3, D->y + std::sin(a + kochbump) * length / 3);
    sub = store.parts.take(4);
    sub[0] = TKochline(A, C);
    sub[1] = TKochline(C, D);
    sub[2] = TKochline(D, E);
    sub[3] = TKochline(E, B);
    iterated = true;
}

void TKochline::draw(TAdCanvas& canvas)
{
    if (iterated) {
        for (int i = 0; i < 4; ++i)
            sub[i].draw(canvas);
        return;
    }
    canvas.MoveTo(A->getrx(), A->getry());
    canvas.LineTo(B->getrx(), B->getry());
}

void TKochline::drawonbmp(TRasterCanvas& canvas)
{
    if (iterated) {
        for (int i = 0; i < 4; ++i)
            sub[i].drawonbmp(canvas);
        return;
    }
    canvas.moveto(A->getrx(), A->getry());
    canvas.lineto(B->getrx(), B->getry());
}

TKochCur::TKochCur(std::int32_t width, std::int32_t heigth)
{
    store.points.reserve(2);
    store.parts.reserve(1);
    TPointex* p = store.points.take(2);
    const long double middle = static_cast<long double>(heigth) / 2;
    p[0].setxy(0, middle);
    p[1].setxy(width, middle);
    root = store.parts.take(1);
    *root = TKochline(&p[0], &p[1]);
    store.leaves = 1;
    data.substructures = 1;
    data.perimeter = 1;
    data.dimension = 1.26;
    data.aop = false;
}

void TKochCur::drawonbmp(TRasterCanvas& canvas)
{
    TFractal::drawonbmp(canvas);
    root->drawonbmp(canvas);
}

void TKochCur::draw(TAdDraw& addraw)
{
    TFractal::draw(addraw);
    root->draw(addraw.Canvas());
}

void TKochCur::iterate()
{
    // Room for the whole next level first: a refusal changes nothing.
    store.prepare(memorybudget());
    TFractal::iterate();
    data.substructures = static_cast<double>(intpower(4, data.iterations));
    data.perimeter = static_cast<double>(intpower(4.0L / 3.0L, data.iterations));
    root->iterate(store);
    store.leaves *= 4;
}

TKochSFlake::TKochSFlake(std::int32_t width, std::int32_t heigth)
{
    double l = width < heigth ? width : heigth;
    l = static_cast<double>(static_cast<long double>(l) / 4 * 3);
    const long double side = l;
    store.points.reserve(3);
    store.parts.reserve(3);
    TPointex* p = store.points.take(3);
    TPointex* A = p;
    TPointex* B = p + 1;
    TPointex* C = p + 2;
    A->setxy(static_cast<long double>(width) / 4, static_cast<long double>(heigth) / 4 * 3);
    B->setxy(A->x + std::cos(0.0L) * side, A->y + std::sin(0.0L) * side);
    C->setxy(A->x + std::cos(kochbump) * side, A->y - std::sin(kochbump) * side);
    sides = store.parts.take(3);
    sides[0] = TKochline(B, A);
    sides[1] = TKochline(C, B);
    sides[2] = TKochline(A, C);
    store.leaves = 3;
    data.substructures = 3;
    data.perimeter = 3;
    data.dimension = 1.26;
    data.aop = false;
}

void TKochSFlake::drawonbmp(TRasterCanvas& canvas)
{
    TFractal::drawonbmp(canvas);
    for (int i = 0; i < 3; ++i)
        sides[i].drawonbmp(canvas);
}

void TKochSFlake::draw(TAdDraw& addraw)
{
    TFractal::draw(addraw);
    TAdCanvas& canvas = addraw.Canvas();
    for (int i = 0; i < 3; ++i)
        sides[i].draw(canvas);
}

void TKochSFlake::iterate()
{
    store.prepare(memorybudget());
    TFractal::iterate();
    data.substructures = static_cast<double>(3 * intpower(4, data.iterations));
    data.perimeter = static_cast<double>(3 * intpower(4.0L / 3.0L, data.iterations));
    for (int i = 0; i < 3; ++i)
        sides[i].iterate(store);
    store.leaves *= 4;
}
