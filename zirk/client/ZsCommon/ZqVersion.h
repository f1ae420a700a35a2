#pragma once
#include "ZsCommon_export.h"

// The product version, "12.1.3 (Build 169358)".
ZSCOMMON_EXPORT const char* GetProductVersionString();
