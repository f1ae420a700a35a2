#include "ZqVersion.h"

const char* GetProductVersionString()
{
    return "12.1.3 (Build 169358)";
}
