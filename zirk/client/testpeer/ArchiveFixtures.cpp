/*
 * Builds a small example archive in memory, adds lock information to it, applies uploaded action
 * sequences and renders the content as text that can be compared. The objects of a set point to
 * types in the registry of that set, which is why both are freed together and why uploaded objects
 * get new type pointers before their own registry goes. Curves may be shared by several features;
 * the walks over the geometry meet them through curve directions and use sets of visited objects
 * where each may count only once. Uploads are applied in the order given, and rewritten curves are
 * joined into the neighbouring features at the end.
 */
#include "ArchiveFixtures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "Number.h"
#include "ProtobufZirk.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

namespace objstream {

namespace {

// ---- The example archive ----

// Names in the archive's 8-bit character set ('\xC5' Å, '\xD8' Ø).
struct Catalogue {
    // Handed on to the geodata set and freed with it by freeSetAndRegistry(). The maps below point
    // to the same type objects by name and own nothing.
    ZdiComposedTypeRegistry* registry = nullptr;
    std::map<std::string, ZdiAttributeType*> attribute;
    std::map<std::string, ZdiSpatialPropertyType*> spatial;
    std::map<std::string, ZdiFeatureType*> feature;
};

// Creates the types from the bottom up: attribute types first, then geometry types, then the
// feature types that refer to both. The order matters, because the feature types look their parts
// up with at(), which throws for a name not yet entered.
Catalogue exampleCatalogue()
{
    Catalogue c;
    auto* attributes = new ZdiAttributeTypeRegistry("Egenskaper", 4, 5);
    auto* spatials = new ZdiSpatialPropertyTypeRegistry("Geometri", 4, 5);
    auto* features = new ZdiFeatureTypeRegistry();
    c.registry = new ZdiComposedTypeRegistry("Eksempelarkiv", 4, 5, "ZOZO", "4.5", spatials, attributes, features);

    // Enters the type in the registry and in the map, and returns it so that a struct type can
    // take it as a member. Members such as Lokalid are thereby also known by their own name, which
    // feature() needs when it creates the values.
    auto add = [&](ZdiAttributeType* t) {
        attributes->addAttributeType(t);
        c.attribute[t->getName()] = t;
        return t;
    };
    auto* lokalidType = add(new ZdiStringAttributeType("Lokalid", "LOKALID", "", false, 1, 1, nullptr));
    auto* navnerom = add(new ZdiStringAttributeType("Navnerom", "NAVNEROM", "", false, 1, 1, nullptr));
    auto* identifikasjon = new ZdiStructAttributeType("Identifikasjon", "IDENT", "", false, 1, 1);
    identifikasjon->addAttributeType(lokalidType);
    identifikasjon->addAttributeType(navnerom);
    add(identifikasjon);
    auto* metode = add(new ZdiIntegerAttributeType("Maalemetode", "M\xC5LEMETODE", "", false, 0, 1, nullptr));
    auto* noyaktighet = add(new ZdiIntegerAttributeType("Noyaktighet", "N\xD8YAKTIGHET", "", false, 0, 1, nullptr));
    auto* kvalitet = new ZdiStructAttributeType("Kvalitet", "KVALITET", "", false, 0, 1);
    kvalitet->addAttributeType(metode);
    kvalitet->addAttributeType(noyaktighet);
    add(kvalitet);
    add(new ZdiDateAttributeType("Datafangstdato", "DATAFANGSTDATO", "", false, 0, 1, nullptr));
    add(new ZdiIntegerAttributeType("Bygningsnummer", "BYGGNR", "", false, 0, 1, nullptr));
    add(new ZdiIntegerAttributeType("Bygningstype", "BYGGTYP_NBR", "", false, 0, 1, nullptr));
    add(new ZdiRealAttributeType("Hoyde", "H\xD8YDE", "", false, 0, 1, nullptr, 2));
    add(new ZdiStringAttributeType("Vegkategori", "VEGKATEGORI", "", false, 0, 1, nullptr));
    add(new ZdiStringAttributeType("Navn", "NAVN", "", false, 0, 1, nullptr));
    add(new ZdiIntegerAttributeType("Arealtype", "ARTYPE", "", false, 0, 1, nullptr));
    add(new ZdiIntegerAttributeType("Avgrensningstype", "AVGRTYPE", "", false, 0, 1, nullptr));

    auto geometry = [&](ZdiSpatialPropertyType* t) {
        spatials->addSpatialPropertyType(t);
        c.spatial[t->getName()] = t;
    };
    geometry(new ZdiSinglePointType("Punkt", "", false));
    geometry(new ZdiCurveSegmentType("Kurve", "", false));
    geometry(new ZdiComplexSurfaceType("Flate", "", false));

    // Each feature type has one geometry type and the three common attributes that feature() fills
    // in, followed by those named in the call. A misspelt name throws here, when the catalogue is
    // built.
    auto type = [&](const char* name, const char* geometryName, std::initializer_list<const char*> names) {
        auto* t = new ZdiFeatureType(name, "", false, 1);
        t->addSpatialType(c.spatial.at(geometryName));
        for (const char* a : {"Identifikasjon", "Datafangstdato", "Kvalitet"})
            t->addAttributeType(c.attribute.at(a));
        for (const char* a : names)
            t->addAttributeType(c.attribute.at(a));
        features->addFeatureType(t);
        c.feature[name] = t;
    };
    type("Bygning", "Punkt", {"Bygningsnummer", "Bygningstype", "Hoyde"});
    type("Veglenke", "Kurve", {"Vegkategori", "Navn"});
    type("Arealressursflate", "Flate", {"Arealtype"});
    type("ArealressursGrense", "Kurve", {"Avgrensningstype"});
    return c;
}

// Origin of the example's coordinates (EUREF89 UTM zone 32).
constexpr double kOst = 597000.0;
constexpr double kNord = 6643000.0;

// Adds the origin to a small offset: at(150.25, 120.5) lies at 597150.25 east and 6643120.5 north.
// The caller takes over the new position.
ZdiPosition2D* at(double ost, double nord)
{
    return new ZdiPosition2D(kOst + ost, kNord + nord);
}

// Makes a polyline curve with a fixed id. The pointer returned may be put into several boundaries
// and features, which then share one object; this is how neighbouring areas get a common border.
ZdiCurveSegment* curve(const Catalogue& c, std::int64_t id, std::initializer_list<std::pair<double, double>> points)
{
    auto* line = new ZdiPolyline();
    for (const auto& [x, y] : points)
        line->appendPosition(at(x, y));
    auto* s = new ZdiCurveSegment(c.spatial.at("Kurve"), nullptr, line);
    s->setPersistentID(id);
    return s;
}

// A LOKALID of the example: the feature's id in the last group of a UUID.
std::string lokalid(std::int64_t id)
{
    // The UUID has 36 characters and a terminating zero. Id 100001 ends in 000000100001. The width
    // of 12 is a minimum, so a longer id would make the text longer, and snprintf() cuts it at 39
    // characters.
    char text[40];
    std::snprintf(text, sizeof text, "b0c5d3e1-0000-4000-8000-%012lld", static_cast<long long>(id));
    return text;
}

// Creates a feature with the common attributes and puts it into the set at once. The caller goes
// on to add the geometry and the attributes of its type through the returned pointer. The quality
// values are the same for each feature; the identification is derived from the id and the type
// name.
ZdiFeature* feature(const Catalogue& c, ZdiGeodataSet* set, const char* type, std::int64_t id, std::int32_t date)
{
    auto* f = new ZdiFeature(c.feature.at(type));
    f->setPersistentID(id);
    auto* ident = new ZdiStructAttribute("Identifikasjon", c.attribute.at("Identifikasjon"));
    ident->addAttribute(new ZdiStringAttribute("Lokalid", c.attribute.at("Lokalid"), lokalid(id)));
    ident->addAttribute(new ZdiStringAttribute("Navnerom", c.attribute.at("Navnerom"), std::string("NO_EKSEMPEL/") + type));
    f->addAttribute(ident);
    f->addAttribute(new ZdiDateAttribute("Datafangstdato", c.attribute.at("Datafangstdato"), date));
    auto* kvalitet = new ZdiStructAttribute("Kvalitet", c.attribute.at("Kvalitet"));
    kvalitet->addAttribute(new ZdiIntegerAttribute("Maalemetode", c.attribute.at("Maalemetode"), 10));
    kvalitet->addAttribute(new ZdiIntegerAttribute("Noyaktighet", c.attribute.at("Noyaktighet"), 25));
    f->addAttribute(kvalitet);
    set->addComposite(f);
    return f;
}

ZdiComplexSurface* surface(const Catalogue& c, std::int64_t id, ZdiBoundary* exterior)
{
    auto* s = new ZdiComplexSurface(c.spatial.at("Flate"), nullptr, exterior);
    s->setPersistentID(id);
    return s;
}

// The order of the curves is the order in which the ring is run through, and the flag says that a
// curve is run through backwards. The curve itself stays as it is, so two neighbours can use it in
// opposite directions.
ZdiBoundary* boundary(const Catalogue& c, std::int64_t id,
                      std::initializer_list<std::pair<bool, ZdiCurveSegment*>> curves)
{
    auto* b = new ZdiBoundary(c.spatial.at("Flate"), nullptr);
    b->setPersistentID(id);
    for (const auto& [reversed, k] : curves)
        b->appendCurve(new ZdiCurveDirection(reversed, k));
    return b;
}

// The geometry type is a parameter because an area also carries a point, which is entered under
// the type of its surface.
ZdiSinglePoint* point(const Catalogue& c, const char* type, std::int64_t id, double x, double y)
{
    auto* p = new ZdiSinglePoint(c.spatial.at(type), nullptr, at(x, y));
    p->setPersistentID(id);
    return p;
}

// ---- Types of uploaded features, by name in the content's registry ----

class TypeMap {
public:
    // Collects the types of the content's registry by name. With no composed registry, or with one
    // of its parts missing, the maps concerned stay empty and the lookups give null.
    explicit TypeMap(ZdiTypeRegistry* registry)
    {
        auto* composed = dynamic_cast<ZdiComposedTypeRegistry*>(registry);
        if (composed == nullptr)
            return;
        if (ZdiFeatureTypeRegistry* f = composed->getFeatureTypeRegistry())
            for (int i = 0; i < f->numFeatureTypes(); ++i)
                features_[f->getFeatureType(static_cast<std::uint32_t>(i))->getName()] =
                    f->getFeatureType(static_cast<std::uint32_t>(i));
        if (ZdiSpatialPropertyTypeRegistry* s = composed->getSpatialPropertyTypeRegistry())
            for (int i = 0; i < s->numSpatialPropertyTypes(); ++i)
                spatials_[s->getSpatialPropertyType(static_cast<std::uint32_t>(i))->getName()] =
                    s->getSpatialPropertyType(static_cast<std::uint32_t>(i));
        if (ZdiAttributeTypeRegistry* a = composed->getAttributeTypeRegistry())
            for (int i = 0; i < a->numAttributeTypes(); ++i)
                attributes_[a->getAttributeType(static_cast<std::uint32_t>(i))->getName()] =
                    a->getAttributeType(static_cast<std::uint32_t>(i));
    }

    // Moves a feature with its attributes and geometry to the types of the content. The names are
    // read from the uploaded types, so this has to happen while the upload's registry still
    // exists.
    void feature(ZdiFeature* f)
    {
        if (ZdiSpatialObjectType* t = f->getSpatialObjectType())
            f->setSpatialObjectType(find(features_, t->getName()));
        attributes(*f);
        for (int i = 0; i < f->numSpatials(); ++i)
            spatial(f->getSpatial(static_cast<std::uint32_t>(i)));
    }

private:
    template <class T>
    static T* find(const std::map<std::string, T*>& map, const std::string& name)
    {
        // An unknown name gives null. The object then has no type, which is better than a pointer
        // into a registry that is about to be freed.
        const auto it = map.find(name);
        return it == map.end() ? nullptr : it->second;
    }

    void attribute(ZdiAttribute* a)
    {
        if (a == nullptr)
            return;
        if (ZdiAttributeType* t = a->getAttributeType())
            a->setAttributeType(find(attributes_, t->getName()));
        // Structs and lists hold attributes with types of their own, at any depth. A type pointer
        // left behind in one of them would dangle once the upload is freed.
        if (auto* s = dynamic_cast<ZdiStructAttribute*>(a))
            for (int i = 0; i < s->numAttributes(); ++i)
                attribute(s->getAttribute(static_cast<std::uint32_t>(i)));
        if (auto* l = dynamic_cast<ZdiListAttribute*>(a))
            for (int i = 0; i < l->numAttributes(); ++i)
                attribute(l->getAttribute(static_cast<std::uint32_t>(i)));
    }

    void attributes(ZdiGeoObject& o)
    {
        for (int i = 0; i < o.numAttributes(); ++i)
            attribute(o.getAttribute(static_cast<std::uint32_t>(i)));
    }

    // A single position can carry attributes too, in two dimensions as well as in three. The two
    // classes are tested separately.
    void position(ZdiPosition* p)
    {
        if (auto* a = dynamic_cast<ZdiPosition2DWAttributes*>(p))
            for (int i = 0; i < a->numAttributes(); ++i)
                attribute(a->getAttribute(static_cast<std::uint32_t>(i)));
        if (auto* a = dynamic_cast<ZdiPosition3DWAttributes*>(p))
            for (int i = 0; i < a->numAttributes(); ++i)
                attribute(a->getAttribute(static_cast<std::uint32_t>(i)));
    }

    void spatial(ZdiSpatialObject* s)
    {
        // A curve between two areas is reached from both rings. The set lets it through once,
        // which saves the second walk and would also end a loop of references.
        if (s == nullptr || !seen_.insert(s).second)
            return;
        if (ZdiSpatialObjectType* t = s->getSpatialObjectType())
            s->setSpatialObjectType(find(spatials_, t->getName()));
        attributes(*s);
        if (auto* p = dynamic_cast<ZdiSinglePoint*>(s)) {
            position(p->getPosition());
        } else if (auto* m = dynamic_cast<ZdiMultiPoint*>(s)) {
            for (int i = 0; i < m->numPoints(); ++i)
                spatial(m->getPoint(static_cast<std::uint32_t>(i)));
        } else if (auto* k = dynamic_cast<ZdiCurveSegment*>(s)) {
            if (auto* line = dynamic_cast<ZdiPolyline*>(k->getShape()))
                for (int i = 0; i < line->numPositions(); ++i)
                    position(line->getPosition(static_cast<std::uint32_t>(i)));
        } else if (auto* path = dynamic_cast<ZdiPath*>(s)) {
            // The list holds directions; the curve with the type is the object behind each of
            // them.
            for (int i = 0; i < path->numCurves(); ++i)
                spatial(path->getCurve(static_cast<std::uint32_t>(i))->getCurve());
        } else if (auto* b = dynamic_cast<ZdiBoundary*>(s)) {
            for (int i = 0; i < b->numCurves(); ++i)
                spatial(b->getCurve(static_cast<std::uint32_t>(i))->getCurve());
        } else if (auto* cs = dynamic_cast<ZdiComplexSurface*>(s)) {
            spatial(cs->getExterior());
            for (int i = 0; i < cs->numInteriors(); ++i)
                spatial(cs->getInterior(static_cast<std::uint32_t>(i)));
        }
    }

    // The types in the maps belong to the content's registry. The visited set lives as long as
    // this object, that is, for one upload.
    std::map<std::string, ZdiFeatureType*> features_;
    std::map<std::string, ZdiSpatialPropertyType*> spatials_;
    std::map<std::string, ZdiAttributeType*> attributes_;
    std::set<ZdiSpatialObject*> seen_;
};

// ---- Walks over the geometry ----

// Every curve direction below the spatial (paths, boundaries, surfaces).
template <class F>
void forEachDirection(ZdiSpatialPropertyObject* s, F&& f)
{
    // A null geometry matches none of the casts and gives no calls. A surface passes the call on
    // to its outer ring and then to each inner one. A curve shared by two rings is reported once
    // for each ring, because the directions are different objects.
    if (auto* path = dynamic_cast<ZdiPath*>(s)) {
        for (int i = 0; i < path->numCurves(); ++i)
            f(*path->getCurve(static_cast<std::uint32_t>(i)));
    } else if (auto* b = dynamic_cast<ZdiBoundary*>(s)) {
        for (int i = 0; i < b->numCurves(); ++i)
            f(*b->getCurve(static_cast<std::uint32_t>(i)));
    } else if (auto* cs = dynamic_cast<ZdiComplexSurface*>(s)) {
        forEachDirection(cs->getExterior(), f);
        for (int i = 0; i < cs->numInteriors(); ++i)
            forEachDirection(cs->getInterior(static_cast<std::uint32_t>(i)), f);
    }
}

// Every persistent object of a feature's geometry, the feature's spatials
// first.
template <class F>
void forEachGeometry(ZdiFeature& feature, F&& f)
{
    // Calls f at most once for an object, even when several rings share it. applyUploads() relies
    // on this when it hands out ids.
    std::set<ZdiPersistentObject*> seen;
    // A lambda cannot call itself by name, so it receives itself as its first argument.
    auto visit = [&](auto& self, ZdiPersistentObject* o) -> void {
        if (o == nullptr || !seen.insert(o).second)
            return;
        // The object comes before its parts: a surface first, then its outer ring, then the curves
        // of that ring, and after these the inner rings.
        f(*o);
        if (auto* m = dynamic_cast<ZdiMultiPoint*>(o))
            for (int i = 0; i < m->numPoints(); ++i)
                self(self, m->getPoint(static_cast<std::uint32_t>(i)));
        if (auto* cs = dynamic_cast<ZdiComplexSurface*>(o)) {
            self(self, cs->getExterior());
            for (int i = 0; i < cs->numInteriors(); ++i)
                self(self, cs->getInterior(static_cast<std::uint32_t>(i)));
        }
        // Surfaces are left out because their rings have been visited above and have already led
        // to the curves.
        if (auto* s = dynamic_cast<ZdiSpatialPropertyObject*>(o))
            if (dynamic_cast<ZdiComplexSurface*>(o) == nullptr)
                forEachDirection(s, [&](ZdiCurveDirection& d) { self(self, d.getCurve()); });
    };
    for (int i = 0; i < feature.numSpatials(); ++i)
        visit(visit, feature.getSpatial(static_cast<std::uint32_t>(i)));
}

// Looks at the features and at their geometry, since both take their ids from one series. In the
// example archive the result is 33000011, the id of the island's ring. Empty content gives 0.
std::int64_t largestId(ZdiGeodataSet& content)
{
    std::int64_t largest = 0;
    for (ZdiGeoObject* o : content.composites()) {
        largest = std::max(largest, o->getPersistentID());
        if (auto* f = dynamic_cast<ZdiFeature*>(o))
            forEachGeometry(*f, [&](ZdiPersistentObject& g) { largest = std::max(largest, g.getPersistentID()); });
    }
    return largest;
}

// A plain search that returns the first match. The index is written only when the feature is
// found; the callers use it to replace or remove the entry.
ZdiFeature* featureWithId(ZdiGeodataSet& content, std::int64_t id, std::size_t* index)
{
    auto& items = content.composites();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (auto* f = dynamic_cast<ZdiFeature*>(items[i]); f != nullptr && f->getPersistentID() == id) {
            *index = i;
            return f;
        }
    return nullptr;
}

// Takes the feature out of the uploaded set, which then no longer frees it.
void detach(ZdiGeodataSet& set, ZdiFeature* f)
{
    // A feature that stayed in this list would be freed together with the upload while the content
    // still uses it. The lock information is not taken over, so the links to it are dropped as
    // well.
    auto& items = set.composites();
    items.erase(std::remove(items.begin(), items.end(), static_cast<ZdiGeoObject*>(f)), items.end());
    f->clearMetaObjects();
}

// A curve written again (by id) replaces every older object of that id in
// the features' paths and boundaries and as a feature's own spatial.
void joinCurves(ZdiGeodataSet& content, const std::map<std::int64_t, ZdiCurve*>& newest)
{
    // An upload often contains only one of the two areas beside a rewritten curve. If area 300001
    // arrives with a new object for curve 15000005, area 300003 still points to the old object;
    // afterwards both point to the new one, and their common border stays common.
    for (ZdiGeoObject* o : content.composites()) {
        auto* f = dynamic_cast<ZdiFeature*>(o);
        if (f == nullptr)
            continue;
        for (int i = 0; i < f->numSpatials(); ++i) {
            ZdiSpatialPropertyObject* s = f->getSpatial(static_cast<std::uint32_t>(i));
            if (auto* k = dynamic_cast<ZdiCurve*>(s)) {
                const auto it = newest.find(k->getPersistentID());
                // An id of 0 means that the curve has no identity yet, and two such curves have
                // nothing to do with each other. A curve that is already the newest object is left
                // alone.
                if (it != newest.end() && it->second != k && k->getPersistentID() != 0)
                    f->setSpatial(static_cast<std::uint32_t>(i), it->second);
            }
            // The geometry is fetched again and not taken from s, because the step above may just
            // have replaced it.
            forEachDirection(f->getSpatial(static_cast<std::uint32_t>(i)), [&](ZdiCurveDirection& d) {
                ZdiCurve* k = d.getCurve();
                if (k == nullptr || k->getPersistentID() == 0)
                    return;
                const auto it = newest.find(k->getPersistentID());
                if (it != newest.end() && it->second != k)
                    d.setCurve(it->second);
            });
        }
    }
}

// ---- Text of the content ----

std::string number(double v)
{
    // Coordinates and real values all take this way into the text, so that their digits do not
    // vary from one dump to another.
    return plat::formatFixed(v, 3);
}

// Gives name=value, with a struct in braces and a list in brackets, as in
// Kvalitet={Maalemetode=10;Noyaktighet=25}. Parts keep their stored order; only the attributes at
// the top level are sorted, by dumpContent().
std::string attributeText(const ZdiAttribute* a)
{
    std::string out = a->getName() + "=";
    if (auto* s = dynamic_cast<const ZdiStructAttribute*>(a)) {
        out += "{";
        for (int i = 0; i < s->numAttributes(); ++i)
            out += (i ? ";" : "") + attributeText(s->getAttribute(static_cast<std::uint32_t>(i)));
        return out + "}";
    }
    if (auto* l = dynamic_cast<const ZdiListAttribute*>(a)) {
        out += "[";
        for (int i = 0; i < l->numAttributes(); ++i)
            out += (i ? ";" : "") + attributeText(l->getAttribute(static_cast<std::uint32_t>(i)));
        return out + "]";
    }
    if (auto* v = dynamic_cast<const ZdiStringAttribute*>(a))
        return out + "'" + v->getValue() + "'";
    if (auto* v = dynamic_cast<const ZdiIntegerAttribute*>(a))
        return out + std::to_string(v->getValue());
    if (auto* v = dynamic_cast<const ZdiInteger64Attribute*>(a))
        return out + std::to_string(v->getValue());
    if (auto* v = dynamic_cast<const ZdiRealAttribute*>(a))
        return out + number(v->getValue());
    // Dates get a d and points in time a t in front, which tells them from an integer attribute
    // with the same digits.
    if (auto* v = dynamic_cast<const ZdiDateAttribute*>(a))
        return out + "d" + std::to_string(v->getValue());
    if (auto* v = dynamic_cast<const ZdiDateTimeAttribute*>(a))
        return out + "t" + std::to_string(v->getValue());
    if (auto* v = dynamic_cast<const ZdiBoolAttribute*>(a))
        return out + (v->getValue() ? "true" : "false");
    // A kind of attribute not handled above shows its type instead of its value, so a change of
    // such a value is not visible in the dump.
    return out + a->type_str();
}

// Writes the height only for a position that has one, and after it the code of the attached point
// information, marked kp. A missing position gives a question mark.
std::string positionText(const ZdiPosition* p)
{
    if (p == nullptr)
        return "?";
    std::string out = number(p->getX()) + " " + number(p->getY());
    if (auto* p3 = dynamic_cast<const ZdiPosition3D*>(p))
        out += " " + number(p3->getZ());
    const ZdiKP* kp = nullptr;
    if (auto* a = dynamic_cast<const ZdiPosition2DWAttributes*>(p))
        kp = a->getKP();
    if (auto* a = dynamic_cast<const ZdiPosition3DWAttributes*>(p))
        kp = a->getKP();
    if (kp != nullptr)
        out += " kp" + std::to_string(kp->getCode());
    return out;
}

std::string curveText(const ZdiCurve* k)
{
    std::string out = "C" + std::to_string(k->getPersistentID()) + "(";
    if (auto* s = dynamic_cast<const ZdiCurveSegment*>(k)) {
        if (auto* line = dynamic_cast<const ZdiPolyline*>(s->getShape())) {
            for (int i = 0; i < line->numPositions(); ++i)
                out += (i ? "," : "") + positionText(line->getPosition(static_cast<std::uint32_t>(i)));
        } else if (auto* arc = dynamic_cast<const ZdiArc*>(s->getShape())) {
            // An arc is described by its two ends and marked with a word, so it differs from a
            // polyline between the same positions.
            out += "arc " + positionText(arc->getStartPosition()) + "," + positionText(arc->getEndPosition());
        }
    } else {
        out += k->type_str();
    }
    return out + ")";
}

// Lists the curves in ring order, each with a sign for its direction. A missing ring gives none,
// and a surface that is not a boundary gives only its type.
std::string ringText(const ZdiSimpleSurface* s)
{
    auto* b = dynamic_cast<const ZdiBoundary*>(s);
    if (b == nullptr)
        return s == nullptr ? "none" : s->type_str();
    std::string out = "B" + std::to_string(b->getPersistentID()) + "[";
    for (int i = 0; i < b->numCurves(); ++i) {
        const ZdiCurveDirection* d = b->getCurve(static_cast<std::uint32_t>(i));
        out += (i ? " " : "") + std::string(d->isSigned() ? "-" : "+") + curveText(d->getCurve());
    }
    return out + "]";
}

std::string spatialText(const ZdiSpatialPropertyObject* s)
{
    const std::string type = s->getSpatialObjectType() ? s->getSpatialObjectType()->getName() : "?";
    if (auto* p = dynamic_cast<const ZdiSinglePoint*>(s))
        return type + " P" + std::to_string(p->getPersistentID()) + "(" + positionText(p->getPosition()) + ")";
    // A path may pass the test for a curve as well. It is left to its own branch below, since
    // curveText() would show its type but not the curves in it.
    if (auto* k = dynamic_cast<const ZdiCurve*>(s); k != nullptr && dynamic_cast<const ZdiPath*>(s) == nullptr)
        return type + " " + curveText(k);
    if (auto* cs = dynamic_cast<const ZdiComplexSurface*>(s)) {
        // The outer ring comes first and the inner rings follow in their stored order, so a change
        // in that order shows in the dump.
        std::string out = type + " S" + std::to_string(cs->getPersistentID()) + " ytre " + ringText(cs->getExterior());
        for (int i = 0; i < cs->numInteriors(); ++i)
            out += " indre " + ringText(cs->getInterior(static_cast<std::uint32_t>(i)));
        return out;
    }
    if (auto* path = dynamic_cast<const ZdiPath*>(s)) {
        std::string out = type + " R" + std::to_string(path->getPersistentID()) + "[";
        for (int i = 0; i < path->numCurves(); ++i) {
            const ZdiCurveDirection* d = path->getCurve(static_cast<std::uint32_t>(i));
            out += (i ? " " : "") + std::string(d->isSigned() ? "-" : "+") + curveText(d->getCurve());
        }
        return out + "]";
    }
    // Other kinds of geometry are named by their type only; their coordinates do not appear.
    return type + " " + s->type_str();
}

}  // namespace

// Frees a set and the registry its objects refer to. A null set is accepted.
void freeSetAndRegistry(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return;
    // The registry is fetched while the set still exists and is taken off it, which leaves a
    // single place to free it. It goes last, because the objects in the set point to its types
    // until they are gone.
    ZdiTypeRegistry* registry = set->getTypeRegistry();
    set->setTypeRegistry(nullptr);
    delete set;
    delete registry;
}

// The caller owns the result and frees it with freeSetAndRegistry(). The ids are fixed, so tests
// can name single features and compare whole dumps.
ZdiGeodataSet* exampleArchive()
{
    const Catalogue c = exampleCatalogue();
    auto* set = new ZdiGeodataSet(c.registry, new ZdiCoordinateReferenceSystem(22));

    // Buildings; the second has a height, the others none yet.
    const struct {
        std::int64_t id;
        double x, y;
        std::int32_t nummer;
    } bygg[] = {{100001, 100.0, 100.0, 30012345}, {100002, 150.25, 120.5, 30012346}, {100003, 300.0, 50.0, 30012347}};
    for (const auto& b : bygg) {
        ZdiFeature* f = feature(c, set, "Bygning", b.id, 20240315);
        // The id of the point is the id of the feature plus 10000000, here 10100001 for building
        // 100001. The areas below use the same rule for their points, and the two do not collide
        // because the feature ids differ.
        f->addSpatial(point(c, "Punkt", b.id + 10000000, b.x, b.y));
        f->addAttribute(new ZdiIntegerAttribute("Bygningsnummer", c.attribute.at("Bygningsnummer"), b.nummer));
        f->addAttribute(new ZdiIntegerAttribute("Bygningstype", c.attribute.at("Bygningstype"), 111));
        if (b.id == 100002)
            f->addAttribute(new ZdiRealAttribute("Hoyde", c.attribute.at("Hoyde"), 7.5));
    }
    // Two road links that meet.
    {
        ZdiFeature* f = feature(c, set, "Veglenke", 200001, 20230901);
        f->addSpatial(curve(c, 12000001, {{0, 0}, {200, 50}, {400, 40}}));
        f->addAttribute(new ZdiStringAttribute("Vegkategori", c.attribute.at("Vegkategori"), "K"));
        f->addAttribute(new ZdiStringAttribute("Navn", c.attribute.at("Navn"), "Storgata"));
        ZdiFeature* g = feature(c, set, "Veglenke", 200002, 20230901);
        // The second link starts at (400, 40), where the first one ends. The links have equal
        // coordinates there but no object in common.
        g->addSpatial(curve(c, 12000002, {{400, 40}, {500, 200}}));
        g->addAttribute(new ZdiStringAttribute("Vegkategori", c.attribute.at("Vegkategori"), "K"));
        g->addAttribute(new ZdiStringAttribute("Navn", c.attribute.at("Navn"), "Bakkeveien"));
    }
    // Land cover: forest with an island, bog east of it, farmland north of
    // it. The forest and the bog share a boundary that is a feature of its
    // own; the forest and the farmland share one that belongs to no feature.
    ZdiCurveSegment* grense = curve(c, 15000001, {{200, 200}, {200, 400}});
    {
        ZdiFeature* f = feature(c, set, "ArealressursGrense", 400001, 20220610);
        f->addSpatial(grense);
        f->addAttribute(new ZdiIntegerAttribute("Avgrensningstype", c.attribute.at("Avgrensningstype"), 4206));
    }
    ZdiCurveSegment* skogSor = curve(c, 15000002, {{200, 200}, {0, 200}, {0, 400}});
    // The border between forest and farmland. It occurs in two rings but is added to no feature
    // directly.
    ZdiCurveSegment* delt = curve(c, 15000005, {{0, 400}, {200, 400}});
    ZdiCurveSegment* myrKant = curve(c, 15000003, {{200, 400}, {400, 400}, {400, 200}, {200, 200}});
    // The last position repeats the first, so this single curve forms a closed ring.
    ZdiCurveSegment* oy = curve(c, 15000004, {{80, 280}, {120, 280}, {120, 320}, {80, 320}, {80, 280}});
    ZdiCurveSegment* dyrketKant = curve(c, 15000006, {{0, 400}, {0, 500}, {200, 500}, {200, 400}});
    const struct {
        std::int64_t id;
        std::int32_t arealtype;
        double x, y;
    } flater[] = {{300001, 30, 40, 240}, {300002, 60, 300, 300}, {300003, 21, 100, 450}};
    for (const auto& a : flater) {
        ZdiFeature* f = feature(c, set, "Arealressursflate", a.id, 20220610);
        ZdiComplexSurface* s = nullptr;
        // Outer rings counterclockwise, islands clockwise, as the editor
        // keeps them.
        if (a.id == 300001) {
            // The ring goes up the common border from (200, 200) to (200, 400), back along the
            // shared curve to (0, 400), and then against the drawn direction of the last curve
            // over (0, 200) to (200, 200). Each curve has to start where the one before it ended.
            s = surface(c, 23000001, boundary(c, 33000001, {{false, grense}, {true, delt}, {true, skogSor}}));
            // Drawn counterclockwise and therefore used backwards: (80, 280), (80, 320), (120,
            // 320), (120, 280) and back.
            s->addInterior(boundary(c, 33000011, {{true, oy}}));
        } else if (a.id == 300002) {
            // Backwards, the outer curve runs from (200, 200) over (400, 200) and (400, 400) to
            // (200, 400). The common border then leads down again, opposite to its use in the
            // forest.
            s = surface(c, 23000002, boundary(c, 33000002, {{true, myrKant}, {true, grense}}));
        } else {
            // The shared curve is used forwards here and backwards in the forest, as two areas on
            // either side of a border need it.
            s = surface(c, 23000003, boundary(c, 33000003, {{false, delt}, {true, dyrketKant}}));
        }
        f->addSpatial(s);
        // The area has a second geometry, a point inside it. That of the forest, (40, 240), lies
        // outside the island.
        f->addSpatial(point(c, "Flate", a.id + 10000000, a.x, a.y));
        f->addAttribute(new ZdiIntegerAttribute("Arealtype", c.attribute.at("Arealtype"), a.arealtype));
    }
    return set;
}

void lockForFetch(ZdiGeodataSet& content, const ArchiveLock& fetch, const std::vector<ArchiveLock>& held,
                  bool readOnly)
{
    // Creates the object that describes one lock. It is added to the content once, and many
    // features may then refer to it. The attributes have no type, as none of the catalogue
    // describes them.
    auto meta = [&](std::int64_t key, const std::string& user) {
        auto* m = new ZdiFeature();
        // A key is written as a 32-bit attribute when it fits and as a 64-bit one otherwise:
        // 3000000000 exceeds 2147483647 and takes the second form. A reader has to expect both.
        if (key >= std::numeric_limits<std::int32_t>::min() && key <= std::numeric_limits<std::int32_t>::max())
            m->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, static_cast<std::int32_t>(key)));
        else
            m->addAttribute(new ZdiInteger64Attribute("UnLockKey", nullptr, key));
        m->addAttribute(new ZdiStringAttribute("UserName", nullptr, user));
        m->addAttribute(new ZdiIntegerAttribute("portioncount", nullptr, 1));
        content.addMetaObject(m);
        return m;
    };
    // A fetch for reading only gets the key 0, whatever key the lock holds.
    ZdiFeature* own = meta(readOnly ? 0 : fetch.key, fetch.user);
    // Finds the foreign lock by feature id. If two locks name the same feature, the later one in
    // the list counts.
    std::map<std::int64_t, ZdiFeature*> others;
    for (const ArchiveLock& lock : held) {
        // Another holder's key as a reader sees it: below -1.
        ZdiFeature* m = meta(-2, lock.user);
        for (std::int64_t id : lock.ids)
            others[id] = m;
    }
    for (ZdiGeoObject* o : content.composites())
        if (auto* f = dynamic_cast<ZdiFeature*>(o)) {
            const auto it = others.find(f->getPersistentID());
            // A feature gets one lock: that of the other holder when there is one, otherwise that
            // of this fetch.
            f->addMetaObject(it == others.end() ? own : it->second);
        }
}

// Returns one line for each feature created, replaced or erased, in the order of the work. Later
// uploads see the changes of earlier ones. An unknown feature throws, and what was changed before
// that stays changed.
std::vector<std::string> applyUploads(ZdiGeodataSet& content, const std::vector<std::string>& uploads)
{
    std::vector<std::string> done;
    // Kept across all uploads: when a curve is written several times, the last object wins.
    std::map<std::int64_t, ZdiCurve*> newest;
    // Counted once at the start and then only upwards. An id is therefore not given out a second
    // time, even if the feature with the largest id is erased in between.
    std::int64_t next = largestId(content) + 1;
    for (const std::string& upload : uploads) {
        ProtobufZirk::deserialize_context in{std::filesystem::path(upload)};
        std::unique_ptr<ZdiActionSequence> sequence = ProtobufZirk::deserialize<ZdiActionSequence>(in);
        ZdiGeodataSet* sent = sequence->getGeodataSet();
        // Made anew for each upload. The memory of an earlier upload may be in use again, and an
        // old entry in the visited set would then make a new object look as if it had been
        // handled.
        TypeMap types(content.getTypeRegistry());
        // Takes a feature over into the content: out of the uploaded set, over to the content's
        // types, and its curves noted for joinCurves(). Anything that is not a feature gives null,
        // and the callers pass over it.
        auto take = [&](ZdiPersistentObject* o) -> ZdiFeature* {
            auto* f = dynamic_cast<ZdiFeature*>(o);
            if (f == nullptr)
                return nullptr;
            if (sent != nullptr)
                detach(*sent, f);
            types.feature(f);
            forEachGeometry(*f, [&](ZdiPersistentObject& g) {
                // Runs before new ids are given, so a curve that is new in this upload, with an id
                // of 0 or less, is not noted. Nothing older can refer to it by id.
                if (auto* k = dynamic_cast<ZdiCurve*>(&g); k != nullptr && k->getPersistentID() > 0)
                    newest[k->getPersistentID()] = k;
            });
            return f;
        };
        for (int i = 0; i < sequence->numActions(); ++i) {
            ZdiAction* action = sequence->getAction(static_cast<std::uint32_t>(i));
            if (auto* create = dynamic_cast<ZdiCreate*>(action)) {
                for (int j = 0; j < create->numFeatures(); ++j) {
                    ZdiFeature* f = take(create->getFeature(static_cast<std::uint32_t>(j)));
                    if (f == nullptr)
                        continue;
                    // The archive gives every new object its identity.
                    forEachGeometry(*f, [&](ZdiPersistentObject& g) {
                        // Objects that already have an id keep it, for example an existing border
                        // used by a new area. A new curve shared by two new features gets its id
                        // with the first and keeps it with the second.
                        if (g.getPersistentID() <= 0)
                            g.setPersistentID(next++);
                    });
                    // The feature is numbered after its geometry and always gets a new id.
                    // Uploaded as the first change to the example archive, a new building with one
                    // new point gives the point 33000012 and the building 33000013.
                    f->setPersistentID(next++);
                    content.addComposite(f);
                    done.push_back("created " + std::to_string(f->getPersistentID()));
                }
            } else if (auto* replace = dynamic_cast<ZdiReplace*>(action)) {
                for (int j = 0; j < replace->numFeatures(); ++j) {
                    ZdiFeature* f = take(replace->getFeature(static_cast<std::uint32_t>(j)));
                    if (f == nullptr)
                        continue;
                    std::size_t index = 0;
                    ZdiFeature* old = featureWithId(content, f->getPersistentID(), &index);
                    if (old == nullptr)
                        throw std::runtime_error("replace of unknown feature " + std::to_string(f->getPersistentID()));
                    // The new feature takes the place of the old one, so the order of the content
                    // does not change. The entry is overwritten before the old feature is freed.
                    content.composites()[index] = f;
                    delete old;
                    done.push_back("replaced " + std::to_string(f->getPersistentID()));
                }
            } else if (auto* erase = dynamic_cast<ZdiErase*>(action)) {
                // Any other kind of selection gives null here; the loop does not run and nothing
                // is erased.
                auto* selected = dynamic_cast<ZdiFeatureSet*>(erase->getSelectionSet());
                for (int j = 0; selected != nullptr && j < selected->numFeatures(); ++j) {
                    // The selected features serve only to name ids. What is erased is the
                    // content's own feature with that id.
                    const std::int64_t id = selected->getFeature(static_cast<std::uint32_t>(j))->getPersistentID();
                    std::size_t index = 0;
                    ZdiFeature* old = featureWithId(content, id, &index);
                    if (old == nullptr)
                        throw std::runtime_error("erase of unknown feature " + std::to_string(id));
                    auto& items = content.composites();
                    // Removed from the list first and freed afterwards, so the content never holds
                    // a pointer to a freed feature.
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
                    delete old;
                    done.push_back("erased " + std::to_string(id));
                }
            }
        }
        // The types of what was taken now belong to the content's registry.
        freeSetAndRegistry(sent);
    }
    // Done once after the last upload, when it is certain which object of each curve is the
    // newest.
    joinCurves(content, newest);
    return done;
}

// Gives one line for each feature, sorted by id through the map, so the order in the set has no
// influence. Composites that are not features are skipped, and of two features with the same id
// the later one remains.
std::vector<std::string> dumpContent(const ZdiGeodataSet& content)
{
    std::map<std::int64_t, std::string> lines;
    for (ZdiGeoObject* o : content.composites()) {
        auto* f = dynamic_cast<ZdiFeature*>(o);
        if (f == nullptr)
            continue;
        std::string line = "F" + std::to_string(f->getPersistentID()) + " " +
                           (f->getSpatialObjectType() ? f->getSpatialObjectType()->getName() : "?");
        std::vector<std::string> attributes;
        for (int i = 0; i < f->numAttributes(); ++i)
            attributes.push_back(attributeText(f->getAttribute(static_cast<std::uint32_t>(i))));
        // Sorted so that two features with the same attributes give the same line, whatever order
        // they were added in. A road link therefore begins with Datafangstdato, although its
        // identification was added first.
        std::sort(attributes.begin(), attributes.end());
        for (const std::string& a : attributes)
            line += " " + a;
        // The order of a feature's spatials carries no meaning.
        std::vector<std::string> spatials;
        for (int i = 0; i < f->numSpatials(); ++i)
            spatials.push_back(spatialText(f->getSpatial(static_cast<std::uint32_t>(i))));
        std::sort(spatials.begin(), spatials.end());
        for (const std::string& s : spatials)
            line += " | " + s;
        lines[f->getPersistentID()] = line;
    }
    std::vector<std::string> out;
    for (auto& [id, line] : lines)
        out.push_back(std::move(line));
    return out;
}

}  // namespace objstream
