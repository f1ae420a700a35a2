// The validation library runs its set-wide command checks (self-intersections,
// overlapping vectors, holes) through this library's command engine. It cannot call the
// engine by name, since this library is loaded as its dependency; so the engine
// registers itself there when this library is loaded.
//
// Kept in a file of its own: nothing refers to it, so the parts archive never pulls it
// into a test program that has no validation library.
#include "DRGdmConvert.h"
#include "ZsValidationUtilities.h"

// Weak: a process that loads this library without the validation library (by name, for
// instance) has nothing to register with, and must still load.
namespace ZsValidationUtilities {
__attribute__((weak)) CommandRunner setCommandRunner(CommandRunner runner);
}

namespace {

void runOneLine(ZdiGeodataSet* set, const std::string& line, ZdiConflictSet* conflicts)
{
    drgdm::runConversion(set, {{nullptr, {line}}}, conflicts);
}

const bool registered = [] {
    if (ZsValidationUtilities::setCommandRunner == nullptr)
        return false;
    ZsValidationUtilities::setCommandRunner(runOneLine);
    return true;
}();

} // namespace
