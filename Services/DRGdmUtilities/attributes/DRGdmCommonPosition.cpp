// Common positions of surface boundaries: the corner that the boundary curves around a
// search circle share, merged from the copies the curves hold, and its point feature.
#include "DRGdmAttribute.h"
#include "DRGdmType.h"
#include "DRGdmTypeRegistryExports.h"

#include <map>
#include <memory>
#include <set>

#include "DRGdmCalculate.h"
#include "DRGdmIterate.h"
#include "DRGdmMessages.h"
#include "DRGdmModel.h"
#include "DRGdmZozoNames.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"

using drgdm::as;
using drgdm::is;

namespace {

// Used when the caller passes no pairs. The curve type stands before the equals sign and the type
// of its corner point after it.
constexpr const char* defaultTypePairs =
    "Teiggrense=Teiggrensepunkt;EiendomsGrense=GrensePunkt;EiendomsGrenseOmtvistet=GrensePunkt;"
    "Anleggsprojeksjonsgrense=Anleggsprojeksjonspunkt";

// Only the letters a to z are folded; other bytes, such as those of Norwegian letters, must match
// exactly. The result does not depend on the locale.
bool equalAsciiNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// The curve type to point type pairs of a text; the first item of a curve type counts.
std::map<std::string, std::string> readTypePairs(const std::string& text)
{
    // "A=B;A=C;x" gives the single pair A to B: emplace ignores the second A, and an item without
    // an equals sign is dropped.
    std::map<std::string, std::string> pairs;
    std::size_t from = 0;
    // The test allows from to equal the size, which happens after a trailing semicolon. substr
    // accepts that position and returns an empty item, which is then dropped.
    while (from <= text.size()) {
        const std::size_t next = text.find(';', from);
        const std::string item = text.substr(from, next == std::string::npos ? std::string::npos : next - from);
        const std::size_t equals = item.find('=');
        if (equals != std::string::npos)
            pairs.emplace(item.substr(0, equals), item.substr(equals + 1));
        if (next == std::string::npos)
            break;
        from = next + 1;
    }
    return pairs;
}

} // namespace

// Works in two passes: it finds the position nearest to the circle's centre, then takes from the
// features that are not surfaces their copy of that corner and merges these by rank. The caller
// owns the new position. The ids of the contributing features are appended to featureIds in set
// order, not by rank. Null means no usable circle, set or corner.
ZdiPosition* DRGdmAttribute::getCommonPosition(ZdiGeodataSet* set, ZdiSurfaceShape* searchArea,
                                               std::vector<std::int64_t>& featureIds,
                                               ZdiConflictSet* conflicts)
{
    auto* circle = as<ZdiCircle>(searchArea);
    if (set == nullptr || circle == nullptr || circle->getCenter() == nullptr)
        return nullptr;
    const ZdiPosition* centre = circle->getCenter();
    const double radius = circle->getRadius();
    const int version = getZozoVersion(set);

    // The position of the set nearest to the centre.
    double best = 1e9;
    ZdiPosition* nearest = nullptr;
    for (int i = 0; i < set->numComposites(); ++i) {
        // The start value is given anew for each composite, so a distance from the previous one
        // cannot be reused. It lies below the start of best.
        double distance = 1e8;
        ZdiPosition* found = DRGdmIterateSpatial::getClosestPosition(
            set->getComposite(static_cast<std::uint32_t>(i)), centre, distance);
        if (distance < best) {
            best = distance;
            nearest = found;
        }
    }
    // A position exactly on the circle still counts. The null test also covers an empty set.
    if (best > radius || nearest == nullptr) {
        DRGDM::addConflict(59, 20, 7, 0, nullptr, conflicts);
        return nullptr;
    }

    // The copies of the corner that the curves hold, by rank.
    std::multimap<int, std::unique_ptr<ZdiPosition>> candidates;
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
        // Surfaces could supply the nearest position above but hold no copy to merge here, so
        // candidates may end up empty even though a nearest position was found.
        if (feature == nullptr || DRGdmIterateSpatial::isSurface(feature))
            continue;
        int place = -1;
        ZdiPosition* position = DRGdmCalculate().getClosestKPPosition(feature, nearest, 0.01, place);
        if (position == nullptr)
            continue;
        // The work is done on a clone, so that removing BUE here leaves the feature's own position
        // unchanged.
        std::unique_ptr<ZdiPosition> copy(drgdm::clonePosition(position));
        deleteAttributeOfPosition(copy.get(), "BUE", 0);
        // A lower rank is better. With accuracy 10 on one copy, none on a second, and a third that
        // is not LINJE in a version below 4, the ranks are 10, 99999 and 999999. The multimap
        // keeps copies of equal rank in set order.
        int rank = 999999;
        if (DRGdmType().getSpatialPropertyType(feature) == "LINJE" || version >= 4) {
            auto* accuracy = as<ZdiIntegerAttribute>(
                findAttributeIn(copy.get(), (std::string("KVALITET$") + drgdm::names::noyaktighet).c_str(), 0));
            rank = accuracy != nullptr ? accuracy->getValue() : 99999;
        }
        candidates.emplace(rank, std::move(copy));
        featureIds.push_back(feature->getPersistentID());
    }
    if (candidates.empty()) {
        DRGDM::addConflict(59, 21, 7, 0, nullptr, conflicts);
        return nullptr;
    }

    // How the copies differ from the best one.
    ZdiPosition* first = candidates.begin()->second.get();
    std::list<std::string> names;
    long number = 1;
    // The best copy is number 1, so the first comparison is reported as number 2. Ranks ascend, so
    // at the first 999999 the remaining copies are unranked as well and the loop can stop.
    for (auto it = std::next(candidates.begin()); it != candidates.end(); ++it) {
        if (it->first == 999999)
            break;
        ++number;
        if (conflicts == nullptr)
            continue;
        DRGDM::addConflict(60, 0, 8, 0, nullptr, conflicts, number);
        // The heading is added before the comparison so that it stands above the differences. If
        // the comparison adds nothing it is still the last conflict and is taken out again.
        const int heading = conflicts->numConflicts() - 1;
        compareAttributeNames(first, it->second.get(), names,
                              reportMissingOnFirst | reportMissingOnSecond | reportDifferent, conflicts);
        if (conflicts->numConflicts() - 1 == heading)
            conflicts->removeConflict(static_cast<std::uint32_t>(heading));
    }

    // The attributes of all copies, each name once, the better copy first.
    std::map<std::string, ZdiAttribute*> merged;
    std::unique_ptr<ZdiIntegerAttribute> marker;
    for (const auto& candidate : candidates) {
        ZdiPosition* copy = candidate.second.get();
        const drgdm::Holder holder = drgdm::Holder::of(copy);
        if (holder.kind() != drgdm::Holder::Kind::Position2D &&
            holder.kind() != drgdm::Holder::Kind::Position3D)
            continue;
        for (int i = 0; i < holder.size(); ++i) {
            ZdiAttribute* attribute = holder.get(i);
            if (attribute != nullptr)
                merged.emplace(getZOZOName(attribute), attribute);
        }
        ZdiKP* kp = holder.kind() == drgdm::Holder::Kind::Position2D
                        ? static_cast<ZdiPosition2DWAttributes*>(copy)->getKP()
                        : static_cast<ZdiPosition3DWAttributes*>(copy)->getKP();
        // The marker of the position object is used only if no better copy, and no attribute of
        // this copy, has already given a KP entry.
        if (kp != nullptr && kp->getCode() >= 0 && merged.count("KP") == 0) {
            marker = std::make_unique<ZdiIntegerAttribute>("KP", nullptr, kp->getCode());
            merged.emplace("KP", marker.get());
        }
    }

    // The height comes from the best copy that has one, x and y from the best copy overall. A 2D
    // best copy at 10, 20 and a later 3D one with height 5 give 10, 20, 5.
    bool has3D = false;
    double z = drgdm::noHeight;
    for (const auto& candidate : candidates) {
        if (drgdm::isPosition3D(candidate.second.get())) {
            has3D = true;
            z = drgdm::heightOf(candidate.second.get());
            break;
        }
    }
    const double x = first->getX();
    const double y = first->getY();
    // With nothing to carry, a plain position without attributes is returned.
    if (merged.empty())
        return has3D ? static_cast<ZdiPosition*>(new ZdiPosition3D(x, y, z))
                     : static_cast<ZdiPosition*>(new ZdiPosition2D(x, y));
    ZdiPosition* result = has3D ? static_cast<ZdiPosition*>(new ZdiPosition3DWAttributes(x, y, z, nullptr))
                                : static_cast<ZdiPosition*>(new ZdiPosition2DWAttributes(x, y, nullptr));
    drgdm::Holder holder = drgdm::Holder::of(result);
    for (const auto& entry : merged) {
        if (entry.first == "KP") {
            const std::string text = valueToString(entry.second);
            // A node marker is a number; a text that is none gives no marker.
            if (text.empty() || text == "0" || text[0] < '0' || text[0] > '9')
                continue;
            int code = 0;
            // The limit on code prevents overflow: the last step starts from at most 99999999 and
            // gives at most 999999999, which fits in 32 bits. Later digits are dropped, and
            // reading stops at the first character that is no digit.
            for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && code < 100000000; ++i)
                code = code * 10 + (text[i] - '0');
            if (has3D)
                static_cast<ZdiPosition3DWAttributes*>(result)->setKP(new ZdiKP(code));
            else
                static_cast<ZdiPosition2DWAttributes*>(result)->setKP(new ZdiKP(code));
            continue;
        }
        // Cloned because the original dies with candidates when the method returns.
        holder.add(static_cast<ZdiAttribute*>(entry.second->clone()));
    }
    return result;
}

// Gets the merged position, derives a point type from the types of the contributing curves and
// builds the feature. Null is returned if there is no common position or no point type; the
// unique_ptr then frees the position.
ZdiFeature* DRGdmAttribute::getCommonPositionFeature(std::string typePairs, ZdiGeodataSet* set,
                                                     ZdiSurfaceShape* searchArea,
                                                     ZdiConflictSet* conflicts)
{
    std::vector<std::int64_t> ids;
    std::unique_ptr<ZdiPosition> position(getCommonPosition(set, searchArea, ids, conflicts));
    if (!position)
        return nullptr;

    std::set<std::string> typeNames;
    std::vector<ZdiFeature*> curves;
    for (const std::int64_t id : ids) {
        ZdiFeature* feature = nullptr;
        // Ids are turned back into features by searching the set; the first feature with the id
        // counts. The set cannot be null here, since getCommonPosition would have returned null.
        for (int i = 0; i < set->numComposites() && feature == nullptr; ++i) {
            auto* candidate = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
            if (candidate != nullptr && candidate->getPersistentID() == id)
                feature = candidate;
        }
        if (feature == nullptr)
            continue;
        std::string name;
        ZdiSpatialObjectType* type = feature->getSpatialObjectType();
        // The type name is tried first, unless it is the general MolvinObject, then the OBJTYPE
        // text, and last the first theme code as text. A pair may therefore also have a number
        // before its equals sign.
        if (type != nullptr && type->getName() != "MolvinObject") {
            name = type->getName();
        } else {
            ZdiAttribute* objtype = nullptr;
            for (int i = 0; i < feature->numAttributes() && objtype == nullptr; ++i)
                objtype = findAttribute(feature->getAttribute(static_cast<std::uint32_t>(i)), "OBJTYPE", 0);
            if (auto* text = as<ZdiStringAttribute>(objtype)) {
                name = text->getValue();
            } else {
                const Codes codes = getFeatureCodes(feature);
                if (!codes.empty())
                    name = std::to_string(codes.front());
            }
        }
        if (!name.empty())
            typeNames.insert(name);
        curves.push_back(feature);
    }
    // This does not end the method, but with no names the search below finds nothing, so the
    // second conflict follows and null is returned.
    if (typeNames.empty())
        drgdm::addPlainConflict(conflicts, "No type found on curves.", 20, 0);

    const std::map<std::string, std::string> pairs =
        readTypePairs(typePairs.empty() ? std::string(defaultTypePairs) : typePairs);
    std::string pointType;
    // The names are in byte order, so with several types the first one that has a pair decides,
    // whatever the rank of its curve. The lookup is case-sensitive, unlike the later search for
    // the feature type.
    for (const std::string& name : typeNames) {
        const auto found = pairs.find(name);
        if (found != pairs.end() && !found->second.empty()) {
            pointType = found->second;
            break;
        }
    }
    if (pointType.empty()) {
        drgdm::addPlainConflict(conflicts, "No type found for point.", 20, 0);
        return nullptr;
    }
    if (typeNames.size() >= 2)
        drgdm::addPlainConflict(conflicts, "Multiple types found for point.", 0, 0);
    // release is called only now, when no early return can follow, and hands the position on to
    // the point geometry of the new feature.
    ZdiFeature* feature =
        createCommonPositionFeature(set->getTypeRegistry(), pointType, position.release(), conflicts);
    for (ZdiFeature* curve : curves)
        feature->addMetaObject(curve);
    return feature;
}

// Builds a feature with the position as its single point. The position passes into that geometry
// and must not be used or freed by the caller afterwards; the new feature is returned to the
// caller.
ZdiFeature* DRGdmAttribute::createCommonPositionFeature(ZdiTypeRegistry* registry,
                                                        std::string pointType,
                                                        ZdiPosition* position,
                                                        ZdiConflictSet* conflicts)
{
    // A composed registry supplies its feature type part; otherwise the registry must itself be
    // one of feature types. If neither holds, the search is skipped.
    ZdiFeatureTypeRegistry* types = nullptr;
    if (auto* composed = as<ZdiComposedTypeRegistry>(registry))
        types = composed->getFeatureTypeRegistry();
    else
        types = as<ZdiFeatureTypeRegistry>(registry);
    ZdiFeatureType* type = nullptr;
    if (types != nullptr) {
        for (int i = 0; i < types->numFeatureTypes() && type == nullptr; ++i) {
            ZdiFeatureType* candidate = types->getFeatureType(static_cast<std::uint32_t>(i));
            if (candidate != nullptr && equalAsciiNoCase(candidate->getName(), pointType))
                type = candidate;
        }
    }
    // An unknown type is only reported. The feature is still created, with a null type.
    if (type == nullptr)
        drgdm::addPlainConflict(conflicts, "Feature type not found in type register.", 0, 0);
    auto* feature = new ZdiFeature(type);
    // The attributes of the position are copied to the feature as well, and the position keeps its
    // own.
    if (drgdm::isPositionWithAttributes(position))
        copyAllAttributes(position, feature, conflicts);
    feature->addSpatial(new ZdiSinglePoint(nullptr, nullptr, position));
    // Comes last, when the attributes and the geometry are already in place on the feature.
    DRGDM::setNewFeatureType(feature, type, false, conflicts);
    return feature;
}
