#pragma once
// A test factory of ZsPortalMod for the suites of other libraries (walks, XML files):
// per concrete class a filled sample, children, lists, references and the archive, query
// and geodata objects it holds included, and list entries marked deleted.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ZdpPortalBase.h"

using PortalModel = std::unique_ptr<ZdpPortalBase>;

struct PortalSample {
    std::string name;
    std::function<PortalModel()> make;
};

inline void PrintTo(const PortalSample& sample, std::ostream* out)
{
    *out << sample.name;
}

// Every concrete class of the portal model (the four managers aside).
const std::vector<PortalSample>& portalSamples();
