/*
 * Assigns default-constructed values to the print, display and highlighting settings, then marks
 * the object.
 */
#include "cVis.h"

#include "VisVariabler.h"

cVis::~cVis() = default;

void SetDisplayDefaults(cVis& vis)
{
    UtskriftVariabler().Sett(cUtskriftVariabler{});
    VisningVariabler().Sett(cVisningVariabler{});
    UthevingVariabler().Sett(cUthevingVariabler{});
    vis.standardSatt_ = true;
}
