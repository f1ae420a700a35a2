#pragma once
// Shared by the area tests: every data file of the base closed, so that the
// written groups reach their files before the test folder goes.
#include <vector>

#include "CTirbo.h"

inline void FlateTestLukkAlle(CTirbo& t)
{
    std::vector<LC_FILADM*> filer;
    LC_FILADM* f = nullptr;
    t.LC_InitNextFil(&f);
    while (t.LC_NextFil(&f, false))
        filer.push_back(f);
    for (LC_FILADM* fil : filer)
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
}
