// Helpers for the fractal tests: the leaves of a tree and what a surface recorded.
#pragma once

#include "fractals/koch.h"
#include "fractals/sierpinski.h"
#include "support/recording_surface.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

// Leaves in drawing order (sub-parts in field order, depth first).
inline void collectleaves(TSTriangle& t, std::vector<TSTriangle*>& out)
{
    if (!t.isiterated()) {
        out.push_back(&t);
        return;
    }
    for (TSTriangle* s : {t.TriA(), t.TriB(), t.TriC()})
        collectleaves(*s, out);
}

inline void collectleaves(TKochline& l, std::vector<TKochline*>& out)
{
    if (!l.isiterated()) {
        out.push_back(&l);
        return;
    }
    for (TKochline* s : {l.LA(), l.LB(), l.LC(), l.LD()})
        collectleaves(*s, out);
}

template <class Part>
std::vector<Part*> leavesof(std::initializer_list<Part*> roots)
{
    std::vector<Part*> out;
    for (Part* r : roots)
        collectleaves(*r, out);
    return out;
}

// Distinct point objects referred to by the given leaves.
inline std::set<const TPointex*> pointsof(const std::vector<TSTriangle*>& leaves)
{
    std::set<const TPointex*> points;
    for (const TSTriangle* t : leaves)
        points.insert({t->A, t->B, t->C});
    return points;
}

inline std::set<const TPointex*> pointsof(const std::vector<TKochline*>& leaves)
{
    std::set<const TPointex*> points;
    for (const TKochline* l : leaves)
        points.insert({l->A, l->B});
    return points;
}

using DrawnOp = std::pair<std::string, std::vector<int>>;

// The recorded operations without their colours, for comparing drawings.
inline std::vector<DrawnOp> drawnops(const TRecordingSurface& surface)
{
    std::vector<DrawnOp> ops;
    for (const auto& op : surface.ops)
        ops.emplace_back(op.name, op.args);
    return ops;
}
