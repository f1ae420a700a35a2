#pragma once
// The checks that a validation run hands to the utilities library's command engine: the
// command checks of a geodata set (one command line of the conversion language each) and
// the attribute-combination check against a combination file. The command engine
// registers its entry point here; until then a run that asks for those checks reports
// that they cannot be made. The utilities library registers its engine when it is loaded. The combination check is the utilities library's
// DRGDM::validateAttributes unless another is set (tests do).
#include <functional>
#include <string>

#include "ZsValidation_export.h"

class ZdiConflictSet;
class ZdiGeodataSet;

namespace ZsValidationUtilities {

// Runs one command line (ISO 8859-1) over all features of the set; findings go to the set.
using CommandRunner = std::function<void(ZdiGeodataSet*, const std::string&, ZdiConflictSet*)>;
// Checks the attribute combinations of the set against the file; findings go to the set.
using CombinationCheck = std::function<int(ZdiGeodataSet*, std::string, ZdiConflictSet*)>;

// Set at load time, before any validation runs; an empty function removes the entry.
// Each answers the entry it replaces, so that a test can put it back.
ZSVALIDATION_EXPORT CommandRunner setCommandRunner(CommandRunner runner);
ZSVALIDATION_EXPORT CombinationCheck setCombinationCheck(CombinationCheck check);

} // namespace ZsValidationUtilities
