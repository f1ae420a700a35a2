// Readers of the geodata model's objects: persistent and spatial bases, geometry, shapes
// and positions, attribute values, the geodata set with its features read in parallel,
// and their dispatch by class code.
#include "ProtobufDeserializerRecords.h"

#include <algorithm>
#include <unordered_set>

#include "ThreadPool.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"

namespace pz = protozirk;
using namespace zirk_protobuf;

namespace {

// The path whose curve directions are being read on this thread (null elsewhere): a
// direction may not refer to a curve that leads back to it.
thread_local ZdiPath* curveOwner = nullptr;
// Set while this thread reads a feature block: a geodata set met inside one is read on
// this thread, without a pool of its own.
thread_local bool insideFeatureBlock = false;

// Clears the path when the reading of its directions ends, also by an error.
struct CurveOwnerReset {
    // Without this a pointer to a finished path would remain in the thread's variable, and a
    // direction read later on the same thread could be checked against a path that no longer
    // exists.
    ~CurveOwnerReset() { curveOwner = nullptr; }
};

// Hands over the current path and clears it in one step, so that it applies to exactly one
// direction. Anything read while that direction is being processed then sees no owner left over
// from the outer path.
ZdiPath* takeCurveOwner()
{
    ZdiPath* owner = curveOwner;
    curveOwner = nullptr;
    return owner;
}

// Whether the path can be reached from the curve through curve directions.
bool leadsTo(const ZdiCurve* curve, const ZdiPath* path)
{
    // Walks the graph with a stack of its own instead of recursion, so a long chain of paths does
    // not use up the call stack. If path P1 already leads to P2 and a direction of P2 is about to
    // get P1, the walk takes P1, pushes P2, meets the path sought and answers true.
    std::vector<const ZdiCurve*> open{curve};
    std::unordered_set<const ZdiCurve*> seen;
    while (!open.empty()) {
        const ZdiCurve* next = open.back();
        open.pop_back();
        // Compared before anything else, so a path that refers directly to itself is found in the
        // first round.
        if (next == path)
            return true;
        // A curve reached by several routes is expanded only once, which keeps the walk finite and
        // its cost in line with the number of distinct curves.
        if (!seen.insert(next).second)
            continue;
        // Only paths have curve directions to follow; any other curve ends its branch here.
        if (const auto* chain = dynamic_cast<const ZdiPath*>(next)) {
            for (const ZdiCurveDirection* direction : chain->curves()) {
                // A direction whose curve has not arrived yet has nothing to follow. The loop it
                // may close is caught later, because the check is made each time a curve is about
                // to be set.
                if (direction != nullptr && direction->getCurve() != nullptr)
                    open.push_back(direction->getCurve());
            }
        }
    }
    return false;
}

} // namespace

// --- persistent objects, geo objects and spatial objects ---------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader*, ZdiPersistentObject* o, pz::PersistentObject* m)
{
    o->setPersistentID(m->persistentid());
    // An object without a uuid is normal: the member then keeps what the constructor gave it, and
    // no empty text is parsed.
    if (m->uuid().empty())
        return;
    try {
        // The setter reports unusable text with a std::runtime_error, which is turned into the
        // library's own error below; exceptions of other types pass through unchanged.
        o->setUUID(m->uuid());
    } catch (const std::runtime_error&) {
        ZIRK_RAISE("invalid uuid string");
    }
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiGeoObject* o, pz::GeoObject* m)
{
    read_impl(r, o, m->mutable_parent());
    // Attributes are complete records nested in the object, whereas types and meta objects further
    // below are referred to by identifier.
    for (int i = 0; i < countOf(m->numattributes()); ++i)
        o->addAttribute(recieve_any<ZdiAttribute>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiSpatialObject* o, pz::SpatialObject* m)
{
    read_impl(r, o, m->mutable_parent());
    // The lambda captures nothing and is given the owner as an argument, so one function serves
    // whichever object the reference is resolved for.
    readTypeReference<ZdiSpatialObjectType>(
        r, o, m->spatialobjecttype(),
        [](ZdiSpatialObject* owner, ZdiSpatialObjectType* type) { owner->setSpatialObjectType(type); });
    // The meta objects may still be outstanding when this function returns; the object must not be
    // taken as fully linked at that point.
    for (const std::int64_t id : m->meta()) {
        recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                              o->addMetaObject(referred<ZdiSpatialObject>(object));
                          },
                          id});
    }
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiSpatialPropertyObject* o,
                                     pz::SpatialPropertyObject* m)
{
    read_impl(r, o, m->mutable_parent());
    // 0 means that there is no reference system, so no request is left waiting for an identifier
    // that will not come.
    if (m->spatialreferencesystem() == 0)
        return;
    recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                          auto* system = referred<ZdiSpatialReferenceSystem>(object);
                          // The check stands before the setter, so the object is examined before
                          // this one begins to refer to it. The same pair of steps recurs wherever
                          // curves, surfaces or spatial properties are linked.
                          checkCountable(system);
                          o->setSpatialReferenceSystem(system);
                      },
                      m->spatialreferencesystem()});
}

// The start and end points of a curve's message are not read.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiPoint* o, pz::Point* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCurve* o, pz::Curve* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiSpatialReferenceSystem* o,
                                     pz::SpatialReferenceSystem* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCoordinateReferenceSystem* o,
                                     pz::CoordinateReferenceSystem* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setCoordsys(m->coordsys());
}

// --- geometry ----------------------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiSinglePoint* o, pz::SinglePoint* m)
{
    read_impl(r, o, m->mutable_parent());
    // The position is a nested record and not a reference; a point without the flag takes nothing
    // from the stream.
    if (m->position())
        o->setPosition(recieve_any<ZdiPosition>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiMultiPoint* o, pz::MultiPoint* m)
{
    read_impl(r, o, m->mutable_parent());
    for (int i = 0; i < countOf(m->numpoints()); ++i)
        o->addPoint(recieve_any<ZdiSinglePoint>(r));
}

// The message's shape identifier is not read; the shape record always follows.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCurveSegment* o, pz::CurveSegment* m)
{
    read_impl(r, o, m->mutable_parent());
    // Read without a flag, so a segment always consumes one shape record after its parent's
    // records.
    o->setShape(recieve_any<ZdiCurveShape>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiPath* o, pz::Path* m)
{
    read_impl(r, o, m->mutable_parent());
    // Set up after the parent has been read and before the first direction, so it covers every
    // round of the loop and also an error in the middle of it.
    const CurveOwnerReset reset;
    for (int i = 0; i < countOf(m->numcurves()); ++i) {
        // Has to be repeated in each round, because the direction that is read takes the value and
        // clears it. Set once before the loop, it would protect only the first curve.
        curveOwner = o;
        o->appendCurve(recieve<ZdiCurveDirection>(r));
    }
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiBoundary* o, pz::Boundary* m)
{
    read_impl(r, o, m->mutable_parent());
    for (int i = 0; i < countOf(m->numcurves()); ++i) {
        // A boundary is not a path, so its directions have no owner to be checked against.
        // Clearing the variable keeps a path that is still being read further out from being
        // mistaken for the owner.
        curveOwner = nullptr;
        o->appendCurve(recieve<ZdiCurveDirection>(r));
    }
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCurveDirection* o, pz::CurveDirection* m)
{
    // Taken before any other read, so that nothing read on behalf of this direction can pick it
    // up. The local copy is also what the callback keeps: the curve may arrive when the path's
    // loop has long ended and the thread's variable is null.
    ZdiPath* path = takeCurveOwner();
    read_impl(r, o, m->mutable_parent());
    o->setSigned(m->signed_());
    // Curves are held by reference count: a path that led back to itself would never be
    // freed (nor could it be walked).
    recieve_maybe(r, {[o, path](ZdiPersistentObject* object) {
                          ZdiCurve* curve = referred<ZdiCurve>(object);
                          checkCountable(curve);
                          // The check comes before setCurve, so the loop is refused before it
                          // exists. A direction without an owner, or a null curve, skips the walk.
                          if (curve != nullptr && path != nullptr && leadsTo(curve, path))
                              ZIRK_RAISE("Curve with pid " + std::to_string(curve->getPersistentID()) +
                                         " would contain itself");
                          o->setCurve(curve);
                      },
                      m->curve()});
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiGeometrySurface* o, pz::GeometrySurface* m)
{
    read_impl(r, o, m->mutable_parent());
    // As with a curve segment, the shape is not optional and is always the next record.
    o->setShape(recieve_any<ZdiSurfaceShape>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiComplexSurface* o, pz::ComplexSurface* m)
{
    read_impl(r, o, m->mutable_parent());
    // The exterior is optional and 0 means none; the interior surfaces need no such test, since an
    // empty list simply gives no rounds.
    if (m->exterior() != 0) {
        recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                              auto* surface = referred<ZdiSimpleSurface>(object);
                              checkCountable(surface);
                              o->setExterior(surface);
                          },
                          m->exterior()});
    }
    for (const std::int64_t id : m->interior()) {
        // Each interior surface is added when it is resolved, so surfaces that arrive late can end
        // up in a different order from that of the identifiers.
        recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                              auto* surface = referred<ZdiSimpleSurface>(object);
                              checkCountable(surface);
                              o->addInterior(surface);
                          },
                          id});
    }
}

// --- shapes and positions ----------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader*, ZdiPosition* o, pz::Position* m)
{
    o->setX(m->x());
    o->setY(m->y());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiPosition2D* o, pz::Position2D* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiPosition3D* o, pz::Position3D* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setZ(m->z());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiPosition2DWAttributes* o,
                                     pz::Position2DWAttributes* m)
{
    read_impl(r, o, m->mutable_parent());
    // The KP record, if present, comes before the attributes. With kp set and two attributes,
    // three records follow: the KP, then the attributes in order.
    if (m->kp())
        o->setKP(recieve<ZdiKP>(r));
    for (int i = 0; i < countOf(m->numattributes()); ++i)
        o->addAttribute(recieve_any<ZdiAttribute>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiPosition3DWAttributes* o,
                                     pz::Position3DWAttributes* m)
{
    read_impl(r, o, m->mutable_parent());
    // The same layout as for the 2D position; x, y and z have already been set by the parent
    // chain, which takes no records from the stream.
    if (m->kp())
        o->setKP(recieve<ZdiKP>(r));
    for (int i = 0; i < countOf(m->numattributes()); ++i)
        o->addAttribute(recieve_any<ZdiAttribute>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader*, ZdiKP* o, pz::KP* m)
{
    o->setCode(m->code());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiPolyline* o, pz::Polyline* m)
{
    // positions() is a number and not a list: the positions themselves follow as records, and
    // their order is the course of the line.
    for (int i = 0; i < countOf(m->positions()); ++i)
        o->appendPosition(recieve_any<ZdiPosition>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiArc* o, pz::Arc*)
{
    // The message is not consulted: three positions always follow, in the order start, middle,
    // end. They are separate statements so that the order of the reads is fixed.
    o->setStartPosition(recieve_any<ZdiPosition>(r));
    o->setMidPosition(recieve_any<ZdiPosition>(r));
    o->setEndPosition(recieve_any<ZdiPosition>(r));
}

// A spline carries nothing; its child records, if any, are passed over.
void ProtobufDeserializer::read_impl(ProtobufReader*, ZdiSpline*, pz::Spline*) {}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiRectangle* o, pz::Rectangle* m)
{
    // Reads a corner only if the message announces it and gives null otherwise. The setters are
    // called in either case, so a missing corner is set to null explicitly.
    auto corner = [&](bool present) { return present ? recieve_any<ZdiPosition2D>(r) : nullptr; };
    // The order of these four statements is the order of the records: lower left, upper left,
    // lower right, upper right. With only lowerleft and upperright set, the first record goes to
    // the lower left corner and the second to the upper right one.
    o->setLowerLeft(corner(m->lowerleft()));
    o->setUpperLeft(corner(m->upperleft()));
    o->setLowerRight(corner(m->lowerright()));
    o->setUpperRight(corner(m->upperright()));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCircle* o, pz::Circle* m)
{
    o->setRadius(m->radius());
    // The radius is in the message, the centre is a record that is always read.
    o->setCenter(recieve_any<ZdiPosition>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiPolygon* o, pz::Polygon*)
{
    // The class is fixed here: a boundary is read directly as a polyline and not by whatever class
    // its record may name.
    o->setBoundary(recieve<ZdiPolyline>(r));
}

// --- attributes --------------------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiAttribute* o, pz::Attribute* m)
{
    // The name is always set, while the type is resolved by reference and may be supplied through
    // the callback.
    o->setName(m->name());
    readTypeReference<ZdiAttributeType>(
        r, o, m->type(),
        [](ZdiAttribute* owner, ZdiAttributeType* type) { owner->setAttributeType(type); });
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiStringAttribute* o, pz::StringAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCodeListAttribute* o,
                                     pz::CodeListAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    // The value is handed on as sent; nothing here compares it with the code list.
    o->setValue(m->value());
}

// The bytes as they travel: no conversion of characters.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiWStringAttribute* o,
                                     pz::WStringAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiLocalizedStringAttribute* o,
                                     pz::LocalizedStringAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
    o->setLocale(m->locale());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiBoolAttribute* o, pz::BoolAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiIntegerAttribute* o,
                                     pz::IntegerAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiInteger64Attribute* o,
                                     pz::Integer64Attribute* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiRealAttribute* o, pz::RealAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
}

// The low 8 bits of the number.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCharAttribute* o, pz::CharAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    // For example 321 is 0x141, of which 0x41 remains, that is 65. The step through unsigned char
    // keeps values from 128 up defined as a bit pattern before they become a char, which may be
    // signed.
    o->setValue(static_cast<char>(static_cast<unsigned char>(m->value() & 0xFF)));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiDateAttribute* o, pz::DateAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiDateTimeAttribute* o,
                                     pz::DateTimeAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
}

// The text form of the time is not read: the number is the value.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiTimeAttribute* o, pz::TimeAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiBlobAttribute* o, pz::BlobAttribute* m)
{
    // The blob is given as pointer and length, so zero bytes inside it are kept. The pointer leads
    // into the message's own storage, which is valid only as long as the message.
    read_impl(r, o, m->mutable_parent());
    // A message is shorter than 2 GiB, so is its value.
    o->setBlob(m->value().data(), static_cast<std::int32_t>(m->value().size()));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiEnumAttribute* o, pz::EnumAttribute* m)
{
    // Only the name and type of the base are read; no value of its own is taken from the message.
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiStructAttribute* o,
                                     pz::StructAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    // Members may themselves be structures or lists, so this call can recurse; each member
    // consumes all its nested records before the next one is read.
    for (int i = 0; i < countOf(m->numattributes()); ++i)
        o->addAttribute(recieve_any<ZdiAttribute>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiListAttribute* o, pz::ListAttribute* m)
{
    read_impl(r, o, m->mutable_parent());
    // Entries are typed as ZdiSingleAttribute, narrower than the members of a structure.
    for (int i = 0; i < countOf(m->numattributes()); ++i)
        o->addAttribute(recieve_any<ZdiSingleAttribute>(r));
}

// --- features and the geodata set --------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiFeature* o, pz::Feature* m)
{
    read_impl(r, o, m->mutable_parent());
    // The three lists hold identifiers, not nested records. Other features may be in blocks that
    // are read at the same time or later, so links can be completed after this function has
    // returned.
    for (const std::int64_t id : m->aggregation()) {
        recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                              o->addAggregation(referred<ZdiFeature>(object));
                          },
                          id});
    }
    for (const std::int64_t id : m->spatial()) {
        recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                              auto* spatial = referred<ZdiSpatialPropertyObject>(object);
                              // Only the spatial properties go through this check; aggregated and
                              // composed features are linked without it.
                              checkCountable(spatial);
                              o->addSpatial(spatial);
                          },
                          id});
    }
    for (const std::int64_t id : m->composition()) {
        recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                              o->addComposition(referred<ZdiFeature>(object));
                          },
                          id});
    }
}

std::size_t ProtobufDeserializer::get_geoset_feature(const FeatureBlocks& blocks, std::int64_t pid)
{
    // Relies on the identifiers being sorted. With 3, 7 and 9 in the list, 7 gives index 1; 8
    // stops at 9, which differs, and 10 runs to the end, so both raise. The list is only read
    // here, which lets several threads search it at once.
    const auto found = std::lower_bound(blocks.ids.begin(), blocks.ids.end(), pid);
    if (found == blocks.ids.end() || *found != pid)
        ZIRK_RAISE("Did not find feature in geodataset");
    return static_cast<std::size_t>(found - blocks.ids.begin());
}

void ProtobufDeserializer::readFeatureBlock(ProtobufReader* reader, ProtobufMemoryReader* target,
                                            FeatureBlocks& blocks)
{
    // The only use of the shared reader in this function: the block is copied out, and everything
    // after works on the copy in target. That is what allows the blocks to be parsed in parallel.
    reader->copy_feature_into(target);
    pz::Feature message;
    read_from_buffer(&message, target);
    // Looked up before the feature is created, so a block with an identifier that the set did not
    // announce fails without leaving an object behind.
    const std::size_t index = get_geoset_feature(blocks, message.pid());
    // Until it has a slot the feature belongs to nobody, so the guard keeps hold of it; an error
    // before release() leaves it with the guard.
    Unowned<ZdiFeature> feature(state_->current(), new ZdiFeature());
    feature.get()->setPersistentID(message.pid());
    ZdiFeature* none = nullptr;
    // Claims the slot in a single atomic step. The announced identifiers are distinct, but two
    // blocks may still carry the same one: if both have 3, the first finds null and stores its
    // feature, and the second finds the slot taken and raises.
    if (!blocks.features[index].compare_exchange_strong(none, feature.get()))
        ZIRK_RAISE("Feature " + std::to_string(message.pid()) +
                   " occurs more than once in geodataset");
    // From here the feature is the set's.
    ZdiFeature* mine = feature.release();
    // Entered under its identifier before the contents are read, so the entry is there ahead of
    // any reference made by the feature's own block.
    add(message.pid(), mine);
    const NestingGuard nesting;
    read_impl(target, mine, &message);
    // The same target is used for one block after another. Records of this block that were not
    // consumed must be passed over, or they would be left in front of the next one.
    target->skip_to_end();
}

void ProtobufDeserializer::readFeature(ProtobufReader* reader, FeatureBlocks& blocks)
{
    // Works only on a thread of the pool, since the reader is found by thread and the map is
    // filled with the pool's threads alone.
    readFeatureBlock(reader, getThreadData(), blocks);
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiGeodataSet* o, pz::GeodataSet* m)
{
    read_impl(r, o, m->mutable_parent());
    // The order from here on is that of the stream: type registry, reference system, meta objects,
    // then the feature blocks.
    if (m->typeregistry() != 0) {
        recieveCallerOwned(r, {[o](ZdiPersistentObject* object) {
                                   o->setTypeRegistry(referred<ZdiTypeRegistry>(object));
                               },
                               m->typeregistry()});
    }
    // The identifier is used only to see whether a reference system was sent; the object itself is
    // the next record.
    if (m->spatialreferencesystem() != 0)
        o->setSpatialReferenceSystem(recieve_add<ZdiSpatialReferenceSystem>(r));
    // Likewise only the number of meta identifiers matters here: one record is read for each of
    // them.
    for (int i = 0; i < m->meta_size(); ++i)
        o->addMetaObject(recieve_add<ZdiSpatialObject>(r));
    // Without features neither the slots nor a pool are set up.
    if (m->composite_size() == 0)
        return;

    // The features are made as their blocks arrive, so that memory follows the blocks
    // really present; the set takes them in ascending order of identifiers.
    FeatureBlocks blocks;
    blocks.main = r;
    blocks.ids.assign(m->composite().begin(), m->composite().end());
    // Sorting serves three purposes: the binary search in get_geoset_feature, the test for
    // neighbours that are equal, and the order in which the set receives its features.
    std::sort(blocks.ids.begin(), blocks.ids.end());
    // Equal identifiers are adjacent after sorting: 7, 3, 7 becomes 3, 7, 7 and raises for 7. This
    // happens before a block is read or a thread started.
    const auto twice = std::adjacent_find(blocks.ids.begin(), blocks.ids.end());
    if (twice != blocks.ids.end())
        ZIRK_RAISE("Feature " + std::to_string(*twice) + " occurs more than once in geodataset");
    const std::size_t count = blocks.ids.size();
    // make_unique value-initialises the array, so each slot starts as null, which is how
    // readFeatureBlock recognises a free one.
    blocks.features = std::make_unique<std::atomic<ZdiFeature*>[]>(count);
    // Hands the claimed features to the set in slot order. Once count blocks have been read
    // without error every slot is filled, because each block claimed a different one; after a
    // failure some are still null and are passed over.
    auto adopt = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            if (ZdiFeature* feature = blocks.features[i].load())
                o->addComposite(feature);
        }
    };

    try {
        const unsigned hardware = std::thread::hardware_concurrency();
        // hardware_concurrency() may return 0 when the number is not known; the calling thread
        // then does the work itself. A single feature would gain nothing from a pool either.
        if (insideFeatureBlock || hardware == 0 || count == 1) {
            ProtobufMemoryReader target;
            // The copy of a block is read by a reader of its own, which has to be told the version
            // that the main reader received.
            target.setReceivedVersion(r->getReceivedVersion());
            for (std::size_t i = 0; i < count; ++i)
                readFeatureBlock(r, &target, blocks);
        } else {
            // The readers go after the pool has ended, on every path.
            struct Release {
                State& state;
                ~Release() { state.threadData.clear(); }
            } release{*state_};
            // Declared after release and therefore destroyed before it, so the threads have ended
            // when their readers are cleared. The size is bounded by both numbers: 8 hardware
            // threads and 3 features give 3 threads, 5000 features give 8.
            ThreadPool pool(static_cast<int>(std::min<std::size_t>(hardware, count)));
            // The map is filled completely before the first task is dispatched; from then on the
            // tasks need only look up their entry, and no insertion runs alongside them.
            for (const std::thread::id& id : pool.getThreadIDs()) {
                auto reader = std::make_unique<ProtobufMemoryReader>();
                reader->setReceivedVersion(r->getReceivedVersion());
                state_->threadData[id] = std::move(reader);
            }
            // Fetched on this thread and passed to the tasks by value, so that each can make the
            // same reading current on its own thread.
            RootReading* reading = state_->reading.get();
            for (std::size_t i = 0; i < count; ++i) {
                // A task is not tied to a particular feature: it takes the block that the shared
                // reader gives it, and the identifier inside decides the slot. Capturing blocks by
                // reference is possible because it is declared outside the try block and outlives
                // the pool.
                pool.dispatch([this, r, &blocks, reading] {
                    const ReadingOnThread onThisThread(reading);
                    insideFeatureBlock = true;
                    struct Leave {
                        // The pool's threads run many tasks, so the flag must be taken back after
                        // each one, also when reading raises an error.
                        ~Leave() { insideFeatureBlock = false; }
                    } leave;
                    readFeature(r, blocks);
                });
            }
            // The slots are final only after this; adopt() below must not run while a task can
            // still claim one.
            pool.join();
        }
    } catch (...) {
        // The pool has already been destroyed by unwinding, so no thread still writes to the
        // slots. Features that were claimed have left their guard and are held only by the slots;
        // without this step nobody would own them after the error.
        adopt();
        throw;
    }
    adopt();
}

// --- dispatch by class code --------------------------------------------------------------

#define ZIRK_GEODATA_ROWS(X) \
    X(ZdiGeodataSet) \
    X(ZdiFeature) \
    X(ZdiCoordinateReferenceSystem) \
    X(ZdiSinglePoint) \
    X(ZdiMultiPoint) \
    X(ZdiCurveSegment) \
    X(ZdiPath) \
    X(ZdiComplexSurface) \
    X(ZdiGeometrySurface) \
    X(ZdiBoundary) \
    X(ZdiPolyline) \
    X(ZdiArc) \
    X(ZdiSpline) \
    X(ZdiPolygon) \
    X(ZdiRectangle) \
    X(ZdiCircle) \
    X(ZdiPosition2D) \
    X(ZdiPosition3D) \
    X(ZdiPosition2DWAttributes) \
    X(ZdiPosition3DWAttributes) \
    X(ZdiKP) \
    X(ZdiCurveDirection) \
    X(ZdiBoolAttribute) \
    X(ZdiCharAttribute) \
    X(ZdiIntegerAttribute) \
    X(ZdiInteger64Attribute) \
    X(ZdiRealAttribute) \
    X(ZdiStringAttribute) \
    X(ZdiWStringAttribute) \
    X(ZdiLocalizedStringAttribute) \
    X(ZdiCodeListAttribute) \
    X(ZdiTimeAttribute) \
    X(ZdiDateAttribute) \
    X(ZdiDateTimeAttribute) \
    X(ZdiBlobAttribute) \
    X(ZdiEnumAttribute) \
    X(ZdiStructAttribute) \
    X(ZdiListAttribute)

// Third of the dispatchers with this signature. Readers of abstract parts such as
// ZdiPersistentObject, ZdiPoint, ZdiCurve, ZdiPosition and ZdiAttribute have no row, so their
// codes give false.
bool ProtobufDeserializer::receiveGeodata(std::int64_t classCode, ProtobufReader* reader,
                                          Received& out)
{
    switch (classCode) {
// recieve is given the exact class here, as the code has already settled it; the result is then
// wrapped into the form common to all classes.
#define ZIRK_ROW(Class)                               \
    case Class::classCode:                            \
        out = receivedOf(recieve<Class>(reader));    \
        return true;
        ZIRK_GEODATA_ROWS(ZIRK_ROW)
#undef ZIRK_ROW
    default:
        // False means only that the code is not one of this group; the stream has not been
        // advanced.
        return false;
    }
}
