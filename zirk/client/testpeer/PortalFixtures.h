#pragma once
// The portal side of zs_objstream: the type registries a portal server hands
// out and the geodata in which it sends its tasks and archives, made from
// portal-model objects with the portal mapping.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZdiComposedTypeRegistry;
class ZdiGeodataSet;
class ZdpTaskSet;

namespace objstream {

// The portal registry: feature types 10001 to 10019, attribute types 12001 to
// 12019, the surface type 13001 and the "FEATURETYPE" list. kind "geodata"
// names every feature type as the portal mapping reads it (upper case);
// "portal" is the registry a portal answers a type-registry request with,
// which spells the single task "SingleTask"; "notasks" lacks the composed
// task type.
std::unique_ptr<ZdiComposedTypeRegistry> portalRegistry(const std::string& kind);

// A task set from its description: items separated by ',', each "ID:NAME"
// for a single task or "ID:NAME(ITEMS)" for a composed task. Every single
// task ID has the default area "Area-ID" with one connection (access mode 1)
// to the archive "Gavlo-ID", or, written "ID:NAME[CODE/ARCHIVE+ARCHIVE...]",
// to those archives, each with the access code CODE.
std::unique_ptr<ZdpTaskSet> taskSet(const std::string& text);
// A set holding only the task with that ID, taken out of tasks (searched in
// composed tasks too); an empty set when there is none.
std::unique_ptr<ZdpTaskSet> onlyTask(ZdpTaskSet& tasks, std::int64_t id);

// A geodata set made by the portal mapping, typed by the registry given (the
// caller frees set and registry). For archives: available archives with those
// names (ids 501 on), and a meta feature carrying "UnLockKey" = each key.
ZdiGeodataSet* tasksAsGeodata(ZdpTaskSet& tasks, ZdiComposedTypeRegistry* registry);
ZdiGeodataSet* archivesAsGeodata(const std::vector<std::string>& names, const std::vector<int>& keys,
                                 ZdiComposedTypeRegistry* registry);

}  // namespace objstream
