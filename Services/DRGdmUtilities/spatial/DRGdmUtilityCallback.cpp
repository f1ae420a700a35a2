/*
 * Gives callbacks a default notify that returns 0, and keeps one current callback pointer per
 * thread.
 */
#include "DRGdmUtilityCallback.h"

namespace DRGDM {

DRGdmUtilityCallbackInterface::~DRGdmUtilityCallbackInterface() = default;

int DRGdmUtilityCallbackInterface::notify(int)
{
    return 0;
}

DRGdmUtilityCallbackInterface*& currentCallback()
{
    thread_local DRGdmUtilityCallbackInterface* current = nullptr;
    return current;
}

} // namespace DRGDM
