#pragma once
// Ending the objects that a mapping made and nobody took (inside the library).
#include <set>
#include <vector>

class ZdaArchiveBase;
class ZdpPortalBase;

// Ends every object that is not in `held` and, where the model counts references, has
// none. The decision is made for all objects before any is ended, since ending one ends
// what it holds.
void endUnheld(const std::vector<ZdpPortalBase*>& portals,
               const std::vector<ZdaArchiveBase*>& archives, const std::set<const void*>& held);
