#pragma once
// The geodata validation library's checks of a set or feature against its type
// registry, as the validation runner and the equal-positions command run them. That
// library links this one, so this one never names it: the validation library installs
// a maker of its checker here when it is loaded, and the runner asks for one through
// DRGDM::makeGeodataChecker. This library thus loads alone, under every linker and
// sanitizer, and a process holds one copy of each.
#include <memory>

#include "DRGdm_export.h"

class ZdiBase;
class ZdiConflictSet;
class ZdiSelectionSet;
class ZdiTypeRegistry;

class DRGDM_EXPORT DRGdmGeodataChecker {
public:
    virtual ~DRGdmGeodataChecker();
    DRGdmGeodataChecker(const DRGdmGeodataChecker&) = delete;
    DRGdmGeodataChecker& operator=(const DRGdmGeodataChecker&) = delete;

    virtual void setTypeRegistry(ZdiTypeRegistry* registry) = 0;
    virtual void setResolution(double resolution) = 0;
    virtual void setExcludeFromValidation(ZdiSelectionSet* selection) = 0;
    // The checks selected by kind (the validation library's ValidationKind bits);
    // findings go to the conflicts. True when nothing was found.
    virtual bool validate(ZdiBase* object, ZdiConflictSet*& conflicts, int kind) = 0;

protected:
    // Out of line, like the destructor: the installing library carries no code of this one.
    DRGdmGeodataChecker();
};

namespace DRGDM {

using GeodataCheckerMaker = std::unique_ptr<DRGdmGeodataChecker> (*)();

// Installs the maker (the validation library, when it loads; null when it unloads) and
// hands back the one before.
DRGDM_EXPORT GeodataCheckerMaker installGeodataChecker(GeodataCheckerMaker maker);
// The installed maker. When none is, the validation library beside this one is loaded
// first, which installs it; null when that fails.
DRGDM_EXPORT GeodataCheckerMaker geodataCheckerMaker();
// A new checker of the installed maker. Without one, null, and an error conflict in the
// set (when given) says that the validation library could not be loaded.
std::unique_ptr<DRGdmGeodataChecker> makeGeodataChecker(ZdiConflictSet* conflicts);

} // namespace DRGDM
