// The colour arguments (--method, --colour, --function, --multipliers) shared by the modes that colour a Mandelbrot grid.
#pragma once

#include "cli/options.h"
#include "colour/colour_choice.h"

#include <string_view>
#include <vector>

// The names readcolourchoice reads, for TArguments::allowonly.
const std::vector<std::string_view>& colourargumentnames();

// Usage lines of the colour arguments, each ending in a newline.
extern const char* const colourargumentusage;

// The colour choice the arguments describe; absent arguments keep the
// Colour Options window's start-up values (count, 0,255,255, none, 1,2,3).
// Throws TUsageError naming the argument for bad input.
TColorChoice readcolourchoice(const TArguments& args);

// Computes the choice's ribbon and makes it the saved colour options, as the
// Colour Options window's save button does.
void savecolourchoice(TColorChoice choice);
