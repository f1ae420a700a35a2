#pragma once
// The XML dumps of ZsPortalMap: when the diagnostics folder holds an entry named
// "printxml.txt", the mappings write copies of what they receive and produce there.
// Passwords are written empty. A dump never fails the mapping.
#include <string>

class ZdaArchiveBase;
class ZdiActionBase;
class ZdiActionSequence;
class ZdiGeodataSet;
class ZdpPortalBase;

namespace zmp_diagnostics {

// Reads whether dumps are on (every mapper does at construction).
void refresh();
bool enabled();

void dumpGeodata(const std::string& fileName, ZdiGeodataSet* set);
// The features of the actions are those of the set, whose passwords are hidden.
void dumpAction(const std::string& fileName, ZdiActionBase* object, ZdiGeodataSet* features);
void dumpPortal(const std::string& fileName, ZdpPortalBase* object);

// The tree viewer on a sequence made by mapToGeodata, when the Diagnostics
// switch "ShowDataInDialog_PortalMap2Geodata" asks for it (a dialog or an XML
// file). The passwords of the set are hidden meanwhile.
void showInDialog(ZdiActionSequence* sequence, ZdiGeodataSet* features);

} // namespace zmp_diagnostics
