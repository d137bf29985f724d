#include "colour/colour_options.h"

#include "colour/colour_choice.h"

namespace {

// The options the Colour Options window saves when it is created: multipliers
// 1, 2, 3, the ribbon of no selected function over the aqua base colour, the
// iteration-count method.
RColorOptions startupoptions()
{
    TColorChoice choice;
    choice.calccols();
    return choice.tooptions();
}

// Initialised on first use, so the defaults are in place before any other
// code (static initialisers of other files included) can ask for them.
RColorOptions& coptions()
{
    static RColorOptions saved = startupoptions();
    return saved;
}

} // namespace

RColorOptions getcoloroptions()
{
    return coptions();
}

void setcoloroptions(const RColorOptions& options)
{
    coptions() = options;
}
