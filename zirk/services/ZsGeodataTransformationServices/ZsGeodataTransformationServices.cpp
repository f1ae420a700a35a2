/*
 * Carries out one transformation request at a time: each Transform builds its own visitor, gives
 * it the stored settings, lets it load the library and then has it walk the geometry. Problems
 * gather in the visitor and are cloned into the caller's set, if there is one, before the visitor
 * goes away; the result is then read from the levels of the conflicts. The geodata-set form also
 * keeps the library version and point-file date that GetVersionInfo hands out later. Settings must
 * be stored before Transform is called.
 */
#include "ZsGeodataTransformationServices.h"

#include <memory>

#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZsGeodataTransformationVisitor.h"

namespace {

// The texts shown to users; bytes of the suite's 8-bit character set.
constexpr const char* kCoordinateSystems =
    "1 - NGO-akse I (NGO1948, Gauss-Kr\xFC" "ger)\n"
    " 2 - NGO-akse II (NGO1948, Gauss-Kr\xFC" "ger) \n"
    " 3 - NGO-akse III (NGO1948, Gauss-Kr\xFC" "ger) \n"
    " 4 - NGO-akse IV (NGO1948, Gauss-Kr\xFC" "ger)\n"
    " 5 - NGO-akse V (NGO1948, Gauss-Kr\xFC" "ger) \n"
    " 6 - NGO-akse VI (NGO1948, Gauss-Kr\xFC" "ger)\n"
    " 7 - NGO-akse VII (NGO1948, Gauss-Kr\xFC" "ger) \n"
    " 8 - NGO-akse VIII (NGO1948, Gauss-Kr\xFC" "ger)\n"
    " 9 - NGO48\n"
    "21 - UTM sone 31 (EUREF89/WGS84)\n"
    "22 - UTM sone 32 (EUREF89/WGS84)\n"
    "23 - UTM sone 33 (EUREF89/WGS84)\n"
    "24 - UTM sone 34 (EUREF89/WGS84)\n"
    "25 - UTM sone 35 (EUREF89/WGS84)\n"
    "26 - UTM sone 36 (EUREF89/WGS84)\n"
    "31 - UTM sone 31 (ED50)\n"
    "32 - UTM sone 32 (ED50) \n"
    "33 - UTM sone 33 (ED50)\n"
    "34 - UTM sone 34 (ED50)\n"
    "35 - UTM sone 35 (ED50)\n"
    "36 - UTM sone 36 (ED50)\n"
    "53 - NGO-64A (M\xF8re)\n"
    "54 - NGO-64B (M\xF8re)\n"
    "72 - WGS72\n"
    "84 - EUREF89/WGS84\n"
    "87 - ED 87";

// A \x escape runs on through every hexadecimal digit after it. Here r, y, l, a space or a
// backslash ends each one; a following a to f would need the literal split in two, or it would be
// read as part of the number.
constexpr const char* kVerticalDatums =
    "NN2000 - Norsk null av 2000\n"
    "LOKAL - Lokal referanseflate \n"
    "NKG89 - Geoide bestemt av NKG i 1989 \n"
    "NN54 - Norsk Null av 1954\n"
    "NNN57 - Nord-Norsk Null av 1957 \n"
    "101 - Lokalt nett, Oslo\n"
    "102 - Lokalt nett, B\xE6rum \n"
    "103 - Lokalt nett, Asker\n"
    "104 - Lokalt nett, Lillehammer\n"
    "105 - Lokalt nett, Drammen\n"
    "106 - Lokalt nett, Bergen/Ask\xF8y\n"
    "107 - Lokalt nett, Trondheim\n"
    "108 - Lokalt nett, Bod\xF8\n"
    "109 - Lokalt nett, Kristiansund\n"
    "110 - Lokalt nett, \xC5lesund";

// A meta object that stands for the area of a query keeps its coordinates.
bool isOracleArea(const ZdiSpatialPropertyObject& object)
{
    // Only the attribute's name counts, compared with case; its value is not read. Attributes of
    // other kinds give null from the cast and are passed over.
    for (int i = 0; i < object.numAttributes(); ++i) {
        const auto* text = dynamic_cast<const ZdiStringAttribute*>(object.getAttribute(static_cast<std::uint32_t>(i)));
        if (text != nullptr && text->getName() == "OracleArea")
            return true;
    }
    return false;
}

void transformSpatials(ZsGeodataTransformationVisitor& visitor, const ZdiFeature& feature)
{
    // No null test is needed on the spatials, since transform_Spatial returns at once for null.
    for (int i = 0; i < feature.numSpatials(); ++i)
        visitor.transform_Spatial(feature.getSpatial(static_cast<std::uint32_t>(i)));
}

// Clones the visitor's conflicts into target (when given); the visitor's set is freed.
void moveConflicts(ZsGeodataTransformationVisitor& visitor, ZdiConflictSet* target)
{
    // getConflicts gives up ownership, so the set is taken from the visitor and freed even when
    // target is null. It is null when the visitor met no problem.
    std::unique_ptr<ZdiConflictSet> found(visitor.getConflicts());
    if (!found || target == nullptr)
        return;
    for (const ZdiConflict* conflict : found->conflicts())
        if (conflict != nullptr)
            target->addConflict(conflict->clone());
}

} // namespace

// The members are strings, a number and a flag, with no library handle among them. The default
// copies therefore carry over the settings and the last version findings, and share nothing with
// the source.
ZsGeodataTransformationServices::ZsGeodataTransformationServices() = default;

ZsGeodataTransformationServices::ZsGeodataTransformationServices(const ZsGeodataTransformationServices& other) =
    default;

ZsGeodataTransformationServices&
ZsGeodataTransformationServices::operator=(const ZsGeodataTransformationServices& other) = default;

ZsGeodataTransformationServices::~ZsGeodataTransformationServices() = default;

// The setters check and load nothing. A wrong name or path first shows as a conflict of the next
// Transform, when the visitor's init uses it.
void ZsGeodataTransformationServices::setDLLName(const std::string& name)
{
    dllName_ = name;
}

void ZsGeodataTransformationServices::setDLLPath(const std::string& path)
{
    dllPath_ = path;
}

void ZsGeodataTransformationServices::setFunctionName(const std::string& name)
{
    functionName_ = name;
}

void ZsGeodataTransformationServices::setPointFile(const std::string& file)
{
    pointFile_ = file;
}

void ZsGeodataTransformationServices::setHRefFile(const std::string& file)
{
    hrefFile_ = file;
}

void ZsGeodataTransformationServices::setTransformZValue(bool transformZ)
{
    transformZ_ = transformZ;
}

// Level 0 is information, anything from 1 up is failure, and no set at all counts as success. The
// whole set is judged: one level 21 conflict left in it from an earlier call gives false again, so
// pass an empty set to learn about one call alone.
bool ZsGeodataTransformationServices::IsTransformationOK(const ZdiConflictSet* conflicts) const
{
    if (conflicts == nullptr)
        return true;
    for (const ZdiConflict* conflict : conflicts->conflicts())
        if (conflict != nullptr && conflict->getLevel() >= 1)
            return false;
    return true;
}

namespace {

// A free function cannot read the private settings, so they come as arguments. It has to run
// before init, which builds its paths from them.
void handOver(ZsGeodataTransformationVisitor& visitor, int fromSystem, int toSystem, const std::string& dllName,
              const std::string& dllPath, const std::string& functionName, const std::string& pointFile,
              const std::string& hrefFile, bool transformZ)
{
    visitor.setToSystem(toSystem);
    visitor.setFromSystem(fromSystem);
    visitor.setDLLName(dllName);
    visitor.setDLLPath(dllPath);
    visitor.setFunctionName(functionName);
    visitor.setPointFile(pointFile);
    visitor.setHRefFile(hrefFile);
    visitor.setTransformZValue(transformZ);
}

const char* const kSameSystems = "Error 380: ZsGeodataTransformationServices::Transform - To system and From "
                                 "system are equal. No need to perform transformation.";

} // namespace

bool ZsGeodataTransformationServices::Transform(int fromSystem, int toSystem, ZdiGeodataSet* set,
                                                ZdiConflictSet* conflicts)
{
    ZsGeodataTransformationVisitor visitor;
    if (set == nullptr) {
        if (conflicts)
            conflicts->addConflict(
                new ZdiConflict("Error 379: ZsGeodataTransformationServices::Transform - No Geodata set.", 0, 5));
        return false;
    }
    // Equal codes, such as 22 and 22, succeed without loading the library. The positions and the
    // stored version information stay as they are.
    if (fromSystem == toSystem) {
        if (conflicts)
            conflicts->addConflict(new ZdiConflict(kSameSystems, 0, 0));
        return true;
    }
    handOver(visitor, fromSystem, toSystem, dllName_, dllPath_, functionName_, pointFile_, hrefFile_, transformZ_);
    // Nothing has been transformed yet when init fails, so the geodata is unchanged. The conflicts
    // tell which setting was refused.
    if (!visitor.init()) {
        moveConflicts(visitor, conflicts);
        return false;
    }

    // Composites that are not features give null from the cast and are skipped. All objects go
    // through the same visitor, so geometry shared between features is recognised and not moved
    // twice.
    for (int i = 0; i < set->numComposites(); ++i)
        if (const auto* feature = dynamic_cast<const ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i))))
            transformSpatials(visitor, *feature);
    for (int i = 0; i < set->numMetaObjects(); ++i) {
        ZdiSpatialObject* meta = set->getMetaObject(static_cast<std::uint32_t>(i));
        if (meta == nullptr)
            continue;
        if (auto* geometry = dynamic_cast<ZdiSpatialPropertyObject*>(meta)) {
            if (!isOracleArea(*geometry))
                visitor.transform_Spatial(geometry);
        } else if (const auto* feature = dynamic_cast<const ZdiFeature*>(meta)) {
            transformSpatials(visitor, *feature);
        }
    }

    // The library text goes only into the conflict below, while the version and the point file's
    // date are kept in members. Both must be fetched while the visitor still lives.
    std::string libraryText;
    visitor.getVersionInfo(&libraryVersion_, &libraryText, &pointFileVersion_);

    // Without a caller's set the conflicts still need a place to be judged: a null target would
    // drop them in moveConflicts and make IsTransformationOK return true.
    ZdiConflictSet local;
    ZdiConflictSet* target = conflicts != nullptr ? conflicts : &local;
    target->addConflict(new ZdiConflict("Transformation dll: " + libraryText + " Version : " +
                                            formatDefault(libraryVersion_) + " PointFile : " + pointFile_ +
                                            " PointFileVersion : " + pointFileVersion_,
                                        0, 0));
    moveConflicts(visitor, target);
    return IsTransformationOK(target);
}

// Transforms a single object in the same steps, but adds no version conflict, leaves the values
// behind GetVersionInfo alone and does not look for the area mark.
bool ZsGeodataTransformationServices::Transform(int fromSystem, int toSystem, ZdiSpatialPropertyObject* object,
                                                ZdiConflictSet* conflicts)
{
    ZsGeodataTransformationVisitor visitor;
    if (object == nullptr) {
        if (conflicts)
            conflicts->addConflict(new ZdiConflict(
                "Error 381: ZsGeodataTransformationServices::Transform - No Spatial Property Object", 0, 5));
        return false;
    }
    if (fromSystem == toSystem) {
        if (conflicts)
            conflicts->addConflict(new ZdiConflict(kSameSystems, 0, 0));
        return true;
    }
    handOver(visitor, fromSystem, toSystem, dllName_, dllPath_, functionName_, pointFile_, hrefFile_, transformZ_);
    if (!visitor.init()) {
        moveConflicts(visitor, conflicts);
        return false;
    }
    visitor.transform_Spatial(object);
    if (conflicts != nullptr) {
        moveConflicts(visitor, conflicts);
        return IsTransformationOK(conflicts);
    }
    // With no caller's set the visitor's own is judged directly and freed on return. It is null
    // when nothing went wrong, which counts as success.
    std::unique_ptr<ZdiConflictSet> own(visitor.getConflicts());
    return IsTransformationOK(own.get());
}

void ZsGeodataTransformationServices::GetAvailableCoordinateSystems(std::string* text) const
{
    if (text != nullptr)
        *text = kCoordinateSystems;
}

void ZsGeodataTransformationServices::GetAvailableVerticalDatums(std::string* text) const
{
    if (text != nullptr)
        *text = kVerticalDatums;
}

// Each output may be null and is then skipped. The values come from members, so no library is
// loaded here.
void ZsGeodataTransformationServices::GetVersionInfo(double* version, std::string* libraryText,
                                                     std::string* pointFileVersion) const
{
    if (version != nullptr)
        *version = libraryVersion_;
    if (libraryText != nullptr)
        libraryText->clear();
    if (pointFileVersion != nullptr)
        *pointFileVersion = pointFileVersion_;
}
