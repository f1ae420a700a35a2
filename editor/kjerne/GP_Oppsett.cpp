/*
 * Holds the one settings object, built with its defaults on first use.
 */
#include "GP_Oppsett.h"

GP_OPPSETT& GP_Oppsett()
{
    static GP_OPPSETT oppsett;
    return oppsett;
}
