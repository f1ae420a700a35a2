#include "DRGdmUtilityCallback.h"

namespace DRGDM {

DRGdmUtilityCallbackInterface::~DRGdmUtilityCallbackInterface() = default;

int DRGdmUtilityCallbackInterface::notify(int)
{
    return 0;
}

} // namespace DRGDM
