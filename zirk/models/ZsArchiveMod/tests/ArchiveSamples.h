#pragma once
// A test factory of ZsArchiveMod for the suites of other libraries (walks, XML files):
// per concrete class a filled sample, children, lists and references included, and one
// list entry marked deleted where the class has lists.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ZdaArchiveBase.h"

class ZdiQuery;

using ArchiveModel = std::unique_ptr<ZdaArchiveBase>;

struct ArchiveSample {
    std::string name;
    std::function<ArchiveModel()> make;
};

inline void PrintTo(const ArchiveSample& sample, std::ostream* out)
{
    *out << sample.name;
}

// Every concrete class of the archive model (the two managers aside).
const std::vector<ArchiveSample>& archiveSamples();

// A query with an extent, a spatial point and a where clause.
ZdiQuery* newAreaQuery(unsigned extent);
