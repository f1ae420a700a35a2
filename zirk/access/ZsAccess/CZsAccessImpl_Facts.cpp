// What the access object asks an archive about itself (extent, resolution,
// "save_unknown", allowed heights, vertical datum), kept per archive key; the
// validation run of geodata; the transformation of geodata between
// coordinate systems; and the check of data against an area.
//
// Only answers that arrived are kept: a question that failed is asked again,
// so that one lost answer does not set the checks off for the object's life.
#include <dlfcn.h>

#include <filesystem>

#include "ArchiveFacts.h"
#include "CZsAccessImpl.h"
#include "CommunicationHandler.h"
#include "LogOnDialogs.h"
#include "ConflictSets.h"
#include "QueryUpdateShared.h"
#include "ZdaArchive.h"
#include "ZdaReferenceSystem.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiShape.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTransaction.h"
#include "ZinternalAccessImplGeodataPortion.h"
#include "ZqRegQuery.h"
#include "ZqStopWatch.h"
#include "ZsClientUI.h"
#include "ZsGeodataTransformationServices.h"
#include "ZsGeodataValidation.h"
#include "ZsSpatialValidation.h"

namespace {

// One answer of an archive to a fact question, with every portion it sent.
struct FactsAnswer {
    std::unique_ptr<ZdiResult, zsaccess::ReceivedDeleter> answer;
    std::vector<zsaccess::TransactionPtr> portions;

    // The geodata sets that came, in order; empty when none arrived.
    std::vector<const ZdiGeodataSet*> sets() const
    {
        std::vector<const ZdiGeodataSet*> out;
        for (const auto& portion : portions)
            if (auto* result = dynamic_cast<const ZdiGeodataResult*>(portion->getResult()))
                if (result->getGeodataSet() != nullptr)
                    out.push_back(result->getGeodataSet());
        if (auto* result = dynamic_cast<const ZdiGeodataResult*>(answer.get()))
            if (result->getGeodataSet() != nullptr)
                out.push_back(result->getGeodataSet());
        return out;
    }
};

FactsAnswer factsAsk(CommunicationHandler* handler, std::uint32_t extentCode)
{
    FactsAnswer out;
    auto* query = new ZdiQuery();
    query->addExtent(extentCode);
    ZdiGeodataRequest request(true, query);
    ZdiSingleTransaction* slot = nullptr;
    ZinternalAccessImplGeodataPortion receiver(&slot, nullptr, nullptr);
    out.answer.reset(handler->HandleQuery(&request, &receiver));
    for (ZdiSingleTransaction* portion : receiver.takeFinished())
        out.portions.emplace_back(portion);
    return out;
}

// Each feature's attributes of one class, in order, over every set.
template <class Attribute, class Visit>
void factsEachAttribute(const std::vector<const ZdiGeodataSet*>& sets, Visit visit)
{
    for (const ZdiGeodataSet* set : sets)
        for (int i = 0; i < set->numMetaObjects(); ++i) {
            auto* feature = dynamic_cast<const ZdiFeature*>(set->getMetaObject(static_cast<std::uint32_t>(i)));
            for (int j = 0; feature != nullptr && j < feature->numAttributes(); ++j)
                if (auto* attribute = dynamic_cast<const Attribute*>(feature->getAttribute(static_cast<std::uint32_t>(j))))
                    visit(*attribute);
        }
}

// The setting of a transformation file, or its default.
std::string factsSetting(const char* name, const char* fallback)
{
    std::string value;
    if (ZqRegQuery(true).GetMolvinDiagnostics(name, value, false) && !value.empty())
        return value;
    return fallback;
}

// The folder of this library's own file.
std::filesystem::path factsOwnFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&factsOwnFolder), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return std::filesystem::absolute(std::filesystem::path(info.dli_fname)).parent_path();
}

}  // namespace

ArchiveFacts& CZsAccessImpl::factsOf(const ArchiveEntry& entry)
{
    std::unique_ptr<ArchiveFacts>& facts = m_archiveFacts[zsaccess::archiveKeyOfName(entry.archive->getName())];
    if (!facts)
        facts = std::make_unique<ArchiveFacts>();
    return *facts;
}

std::string CZsAccessImpl::getVerticalDatum(const ArchiveEntry& entry)
{
    ArchiveFacts& facts = factsOf(entry);
    if (facts.verticalDatum != "NOT_CHECKED_YET")
        return facts.verticalDatum;
    if (entry.handler == nullptr)
        return {};
    ZdaPrivateArchive* described = nullptr;
    ZdiConflictSet* conflicts = nullptr;
    const int answered = entry.handler->privateArchiveQuery(&described, &conflicts);
    std::unique_ptr<ZdaPrivateArchive> archive(described);
    std::unique_ptr<ZdiConflictSet> dropped(conflicts);
    if (answered != 0 || !archive)
        return {};
    std::string datum;
    if (const ZdaStorageCoordinateSystem* system = archive->getStorageCoordinateSystem())
        datum = system->getVerticalDatum();
    facts.verticalDatum = datum;  // an empty datum is an answer too
    return datum;
}

bool CZsAccessImpl::getArchiveExtent(const ArchiveEntry& entry, int* coordinateSystem, ZdiSurfaceShape** extent,
                                     ZdiConflictSet* conflicts)
{
    ArchiveFacts& facts = factsOf(entry);
    if (facts.extent) {
        *coordinateSystem = facts.coordinateSystem;
        *extent = new ZdiRectangle(*facts.extent);
        return true;
    }
    if (entry.handler == nullptr)
        return true;
    FactsAnswer asked = factsAsk(entry.handler, zsaccess::kExtentArchiveExtent);
    for (const ZdiGeodataSet* set : asked.sets())
        for (int i = 0; i < set->numMetaObjects(); ++i) {
            auto* spatial = dynamic_cast<ZdiSpatialPropertyObject*>(set->getMetaObject(static_cast<std::uint32_t>(i)));
            if (spatial == nullptr)
                continue;
            std::unique_ptr<ZdiRectangle> box(ZsSpatialValidation().calculateAABB(spatial));
            auto* system = dynamic_cast<const ZdiCoordinateReferenceSystem*>(spatial->getSpatialReferenceSystem());
            if (!box)
                return false;
            *coordinateSystem = system != nullptr ? system->getCoordsys() : -1;
            facts.coordinateSystem = *coordinateSystem;
            facts.extent = std::make_unique<ZdiRectangle>(*box);
            *extent = box.release();
            return true;
        }
    if (auto* result = dynamic_cast<const ZdiGeodataResult*>(asked.answer.get()))
        zsaccess::copyConflicts(conflicts, result->getConflictSet());
    return false;
}

std::pair<std::optional<double>, std::optional<double>> CZsAccessImpl::getAllowedHeights(const ArchiveEntry& entry)
{
    ArchiveFacts& facts = factsOf(entry);
    if (facts.heightsRead || entry.handler == nullptr)
        return {facts.minimumAllowedHeight, facts.maximumAllowedHeight};
    FactsAnswer asked = factsAsk(entry.handler, zsaccess::kExtentSettings);
    const std::vector<const ZdiGeodataSet*> sets = asked.sets();
    if (sets.empty())
        return {};
    factsEachAttribute<ZdiRealAttribute>(sets, [&](const ZdiRealAttribute& attribute) {
        if (attribute.getName() == "minimum_allowed_height")
            facts.minimumAllowedHeight = attribute.getValue();
        else if (attribute.getName() == "maximum_allowed_height")
            facts.maximumAllowedHeight = attribute.getValue();
    });
    facts.heightsRead = true;
    return {facts.minimumAllowedHeight, facts.maximumAllowedHeight};
}

void CZsAccessImpl::getArchiveResolution(const ArchiveEntry& entry, double* resolution)
{
    ArchiveFacts& facts = factsOf(entry);
    if (facts.resolution > 0) {
        *resolution = facts.resolution;
        return;
    }
    *resolution = 0.01;
    if (entry.handler == nullptr)
        return;
    FactsAnswer asked = factsAsk(entry.handler, zsaccess::kExtentResolution);
    const std::vector<const ZdiGeodataSet*> sets = asked.sets();
    if (sets.empty())
        return;
    bool found = false;
    factsEachAttribute<ZdiRealAttribute>(sets, [&](const ZdiRealAttribute& attribute) {
        if (!found && attribute.getName() == "OracleResolution") {
            *resolution = attribute.getValue();
            found = true;
        }
    });
    facts.resolution = *resolution;
}

void CZsAccessImpl::getSaveUnknown(const ArchiveEntry& entry, bool* saveUnknown)
{
    ArchiveFacts& facts = factsOf(entry);
    if (facts.saveUnknown != -1) {
        *saveUnknown = facts.saveUnknown != 0;
        return;
    }
    *saveUnknown = false;
    if (entry.handler == nullptr)
        return;
    FactsAnswer asked = factsAsk(entry.handler, zsaccess::kExtentSettings);
    const std::vector<const ZdiGeodataSet*> sets = asked.sets();
    if (sets.empty())
        return;
    for (const ZdiGeodataSet* set : sets)
        for (int i = 0; i < set->numMetaObjects(); ++i) {
            const ZdiSpatialObject* meta = set->getMetaObject(static_cast<std::uint32_t>(i));
            for (int j = 0; meta != nullptr && j < meta->numAttributes(); ++j) {
                const ZdiAttribute* attribute = meta->getAttribute(static_cast<std::uint32_t>(j));
                if (attribute == nullptr || attribute->getName() != "save_unknown")
                    continue;
                if (auto* flag = dynamic_cast<const ZdiBoolAttribute*>(attribute))
                    *saveUnknown = flag->getValue();
                break;
            }
        }
    facts.saveUnknown = *saveUnknown ? 1 : 0;
}

int CZsAccessImpl::validationOptions(int flags)
{
    int options = flags & 0x3F;
    options |= 0x40 | 0x80 | 0x100 | 0x4000 | 0x8000;
    if ((flags & 0x4000) != 0)
        options |= 0x200;
    options |= flags & 0x3C00;
    options |= ((flags >> 15) & 0x1F) << 16;
    return options;
}

ZdiConflictSet* CZsAccessImpl::runValidation(ZdiBase* geodata, ZdiTypeRegistry* typeRegistry, ZdiSelectionSet* excluded,
                                             int flags, double resolution, bool heightsAllowed,
                                             std::pair<std::optional<double>, std::optional<double>> heights)
{
    auto result = std::make_unique<ZdiConflictSet>();
    ZqStopWatch watch;
    addTimingLine(result.get(), watch, "(Client) Validation starts");
    ZsGeodataValidation validator;
    validator.setTypeRegistry(typeRegistry);
    validator.setExcludeFromValidation(excluded);
    validator.setResolution(resolution);
    validator.setHeightsAllowed(heightsAllowed);
    if (heights.first)
        validator.setMinimumAllowedHeight(*heights.first);
    if (heights.second)
        validator.setMaximumAllowedHeight(*heights.second);
    ZdiConflictSet* found = new ZdiConflictSet();
    const bool passed = validator.validate(geodata, found, validationOptions(flags));
    std::unique_ptr<ZdiConflictSet> foundOwned(found);
    if (!passed)
        zsaccess::copyConflicts(result.get(), found);
    if (auto* set = dynamic_cast<ZdiGeodataSet*>(geodata)) {
        auto* version = new ZdiFeature();
        version->addAttribute(new ZdiIntegerAttribute("ZsValidationVersion", nullptr, validator.getVersion()));
        set->addMetaObject(version);
    }
    addTimingLine(result.get(), watch, "(Client) Validation done");
    return result.release();
}

ZdiConflictSet* CZsAccessImpl::validateGeodata(ZdiBase* geodata, ZdiTypeRegistry* typeRegistry,
                                               ZdiSelectionSet* excluded, int flags, double resolution,
                                               bool heightsAllowed)
{
    return runValidation(geodata, typeRegistry, excluded, flags, resolution, heightsAllowed, {});
}

bool CZsAccessImpl::transformGeodata(int fromCoordinateSystem, int toCoordinateSystem, ZdiGeoObject* object,
                                     ZdiConflictSet* conflicts)
{
    // The library and its files are settings; the library is loaded by an
    // absolute path only, from this library's folder or its RVTRANS folder.
    const std::string library = factsSetting("RvtLibrary", "RVT2LAN1_64");
    const std::filesystem::path own = factsOwnFolder();
    std::filesystem::path folder = own;
    for (const std::filesystem::path& candidate : {own, own / "RVTRANS"}) {
        std::error_code ignored;
        if (std::filesystem::exists(candidate / ("lib" + library + ".so"), ignored) ||
            std::filesystem::exists(candidate / (library + ".so"), ignored)) {
            folder = candidate;
            break;
        }
    }
    if (folder.empty())
        return false;
    ZsGeodataTransformationServices services;
    services.setDLLPath(folder.string());
    services.setDLLName(library);
    services.setFunctionName(factsSetting("RvtFunction", "RVTRANS"));
    services.setPointFile(factsSetting("RvtPointFile", "lan1_fellesp_20081014.bin"));
    services.setHRefFile(factsSetting("RvtHRefFile", "HREF2015B_NN2000_EUREF89.bin"));
    if (auto* set = dynamic_cast<ZdiGeodataSet*>(object))
        return services.Transform(fromCoordinateSystem, toCoordinateSystem, set, conflicts);
    if (auto* spatial = dynamic_cast<ZdiSpatialPropertyObject*>(object))
        return services.Transform(fromCoordinateSystem, toCoordinateSystem, spatial, conflicts);
    return false;
}

ZdiRectangle* CZsAccessImpl::getRectangleShape(ZdiGeometrySurface* surface)
{
    return surface != nullptr ? dynamic_cast<ZdiRectangle*>(surface->getShape()) : nullptr;
}

ZdiErrorResult* CZsAccessImpl::checkAgainstArea(ZdiGeometrySurface* area, int areaCoordinateSystem,
                                                ZdiBase* boundingBox, bool* inside, bool intersectMode,
                                                ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    auto* system = dynamic_cast<const ZdiCoordinateReferenceSystem*>(set->getSpatialReferenceSystem());
    if (system == nullptr)
        return UI_CreateErrorResult(73);
    ZdiRectangle* rectangle = getRectangleShape(area);
    ZsSpatialValidation spatial;
    if (areaCoordinateSystem != system->getCoordsys()) {
        if (rectangle != nullptr) {
            const double x1 = rectangle->getLowerLeft()->getX(), y1 = rectangle->getLowerLeft()->getY();
            const double x2 = rectangle->getUpperRight()->getX(), y2 = rectangle->getUpperRight()->getY();
            auto* polygon = new ZdiPolygon();
            for (const auto& [x, y] : {std::pair{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}})
                polygon->appendPosition(new ZdiPosition2D(x, y));
            area->setShape(polygon);
        }
        if (!transformGeodata(areaCoordinateSystem, system->getCoordsys(), area, conflicts))
            return UI_CreateErrorResult(71);
    } else if (rectangle != nullptr && spatial.intersects(rectangle, boundingBox) == 1) {
        *inside = true;
        return nullptr;
    }
    *inside = intersectMode ? spatial.intersectsSurface(set, area, conflicts)
                            : spatial.insideSurface(set, area, conflicts);
    return nullptr;
}

bool CZsAccessImpl::getValidationAOI(const ZdiQuery* query, ZdiGeometrySurface** area, int* coordinateSystem,
                                     ZdiConflictSet* conflicts)
{
    if (query == nullptr || query->numSpatials() == 0)
        return false;
    const ZdiSpatialPropertyObject* first = query->getSpatial(0);
    auto* surface = dynamic_cast<const ZdiGeometrySurface*>(first);
    if (surface == nullptr) {
        // Logged and handed on as a conflict rather than shown in a box.
        zsaccess::logLine(" Error getValidationAOI: pTaskSpatial = NULL");
        if (conflicts != nullptr)
            conflicts->addConflict(new ZdiConflict("Error getValidationAOI: pTaskSpatial = NULL", 1));
        return false;
    }
    auto* system = dynamic_cast<const ZdiCoordinateReferenceSystem*>(surface->getSpatialReferenceSystem());
    auto* rectangle = dynamic_cast<const ZdiRectangle*>(surface->getShape());
    if (system == nullptr || (rectangle != nullptr && rectangle->isNull()))
        return false;
    *area = new ZdiGeometrySurface(*surface);
    *coordinateSystem = system->getCoordsys();
    return true;
}
