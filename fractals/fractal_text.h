// The statistics of a geometric fractal as the Info group and zorvane-render write them.
#pragma once

#include "fractals/fractal.h"

#include <string>

// `value` in the general number format with `precision` (1 to 18) significant digits:
// fixed notation when the rounded value lies from 0.00001 up to `precision` integer
// digits, otherwise scientific ("1.2346E+0005": mantissa, 'E', sign, at least four
// exponent digits). Trailing zeros and a trailing separator are dropped; digits are cut
// half away from zero; `separator` is the decimal separator. Non-finite values give
// "NAN", "INF" and "-INF".
std::string generaltext(long double value, int precision, char separator);

// The Info group's texts for one statistics record.
struct RFractalInfo {
    std::string iterations; // decimal integer
    std::string parts;      // substructures rounded halves to even
    std::string caption;    // "Area:" or "Perimeter:"
    std::string value;      // area or perimeter, 5 significant digits
};

RFractalInfo fractalinfo(const RFractalData& data, char separator);

// The three lines "Iterations: 3", "Parts: 27", "Area: 42.188" (or "Perimeter: ..."),
// each ended by '\n'.
std::string infotext(const RFractalData& data, char separator);
