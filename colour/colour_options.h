// RColorOptions, RColorRibbon and the program-wide saved colour options.
#pragma once

#include <array>
#include <cstdint>

struct RColorRibbon {
    // Raster colours: red in bits 0-7, green 8-15, blue 16-23.
    std::array<std::int32_t, 360> ribbon{};
};

struct RColorOptions {
    std::int32_t color = 0;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    RColorRibbon ribbon;
    std::int32_t rmul = 0;
    std::int32_t gmul = 0;
    std::int32_t bmul = 0;
    bool useabs = false;
};

// A copy of the saved options. Safe to call from drawing workers: the options
// only change on the main thread while no worker runs.
RColorOptions getcoloroptions();
// Replaces the saved options (main thread only).
void setcoloroptions(const RColorOptions& options);
