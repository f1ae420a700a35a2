#pragma once
// Export macro of the planar geometry values: the utilities library's own.
#include "DRGdm_export.h"

#ifndef HG_EXPORT
#define HG_EXPORT DRGDM_EXPORT
#endif
