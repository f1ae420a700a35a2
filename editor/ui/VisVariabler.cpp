#include "VisVariabler.h"

// Made on first use and never destroyed: threads may read them while the
// process ends.
cDelt<cUtskriftVariabler>& UtskriftVariabler()
{
    static auto* v = new cDelt<cUtskriftVariabler>();
    return *v;
}

cDelt<cVisningVariabler>& VisningVariabler()
{
    static auto* v = new cDelt<cVisningVariabler>();
    return *v;
}

cDelt<cUthevingVariabler>& UthevingVariabler()
{
    static auto* v = new cDelt<cUthevingVariabler>();
    return *v;
}
