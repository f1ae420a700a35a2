#include "ClientProgressInfo.h"

// Out of line: the class's key function, so that its vtable and type
// information live in this library only.
ZaKindOfProgressAction ClientProgressInfo::SetRequestProgressState(std::string, ZaKindOfProgress)
{
    return ZaKindOfProgressAction::Continue;
}
