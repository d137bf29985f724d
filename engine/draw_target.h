// TDrawTarget - common base of everything the engine and the fractals can draw onto.
#pragma once

// Drawing operations take a target of this type and check its kind at run time,
// so that handing a raster canvas where a surface is needed fails before anything is drawn.
class TDrawTarget {
public:
    virtual ~TDrawTarget() = default;
};
