#pragma once
// The checks that a validation run hands to the utilities library: the command checks of
// a geodata set (one command line of the conversion language each, run by DRGDM::convert)
// and the attribute-combination check against a combination file
// (DRGDM::validateAttributes). Both are called directly; the setters below are seams for
// tests, which put stand-ins of their own in their place.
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

// A stand-in for the utilities library's entry; an empty function gives the library's
// entry back. Each answers the stand-in it replaces, so that a test can put it back.
ZSVALIDATION_EXPORT CommandRunner setCommandRunner(CommandRunner runner);
ZSVALIDATION_EXPORT CombinationCheck setCombinationCheck(CombinationCheck check);

} // namespace ZsValidationUtilities
