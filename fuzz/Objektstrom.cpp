// The object stream of the model server: the first byte chooses the class
// of root to read, the rest is the stream. Every fault must be refused with
// ProtobufZirkException, leaving nothing behind.
//
// With ZS_FUZZ_FROE set to a folder, the target writes there a geodata set
// with its registry, the registry alone and a string attribute, written by
// the serializer, as the seeds of a corpus.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "ArchiveMetadata.h"
#include "FuzzHjelp.h"
#include "ProtobufDeserializer.h"
#include "ProtobufZirk.h"
#include "ProtobufZirkException.h"
#include "ZAdmUser.h"
#include "ZdaServer.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"
#include "ZdiConstraintTree.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiTypeRegistry.h"

namespace {

// Reads one root; a geodata set's registry read with it is the caller's too.
template <class T>
void les(ProtobufZirk::deserialize_context& ctx)
{
    std::unique_ptr<T> rot = ProtobufZirk::deserialize<T>(ctx);
    if constexpr (std::is_same_v<T, ZdiGeodataSet>) {
        if (rot && rot->getTypeRegistry() != nullptr && !ctx.deserializer->keeps(rot->getTypeRegistry()))
            delete rot->getTypeRegistry();
    }
}

template <class T>
void froe(const char* mappe, const char* navn, char velger, const T* rot)
{
    std::ostringstream ut;
    {
        ProtobufZirk::serialize_context ctx(ut, ProtobufZirk::serialize_context::keep_spatial_object_metaobjects{});
        ProtobufZirk::serialize(rot, ctx);
    }
    fuzz::skriv(std::filesystem::path(mappe) / navn, std::string(1, velger) + ut.str());
}

void lagFroe(const char* mappe)
{
    auto registry = std::make_unique<ZdiComposedTypeRegistry>();
    registry->setPersistentID(10);
    auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
    auto* text = new ZdiStringAttributeType();
    text->setPersistentID(11);
    auto* equal = new ZdiEqual();
    equal->setValue(new ZdiStringAttribute("V", nullptr, "a"));
    text->setConstraint(equal);
    attributes->addAttributeType(text);
    registry->setAttributeTypeRegistry(attributes);
    auto* spatial = new ZdiSpatialPropertyTypeRegistry("S", 1, 0);
    auto* pathType = new ZdiPathType("Sti", "", false);
    pathType->setPersistentID(12);
    spatial->addSpatialPropertyType(pathType);
    registry->setSpatialPropertyTypeRegistry(spatial);
    auto* features = new ZdiFeatureTypeRegistry();
    auto* type = new ZdiFeatureType("F", "", false, 1);
    type->setPersistentID(13);
    type->addAttributeType(text);
    type->addSpatialType(pathType);
    features->addFeatureType(type);
    registry->setFeatureTypeRegistry(features);
    froe(mappe, "register", 2, registry.get());

    ZdiGeodataSet set;
    set.setPersistentID(20);
    set.setTypeRegistry(registry.get());
    auto* srs = new ZdiCoordinateReferenceSystem();
    srs->setPersistentID(21);
    set.setSpatialReferenceSystem(srs);
    auto* segment = new ZdiCurveSegment();
    segment->setPersistentID(22);
    segment->setSpatialReferenceSystem(srs);
    auto* line = new ZdiPolyline();
    line->appendPosition(new ZdiPosition2D(1, 2));
    line->appendPosition(new ZdiPosition3D(3, 4, 5));
    segment->setShape(line);
    auto* path = new ZdiPath();
    path->setPersistentID(23);
    path->setSpatialObjectType(pathType);
    path->appendCurve(new ZdiCurveDirection(true, segment));
    for (int i = 0; i < 2; ++i) {
        auto* feature = new ZdiFeature(type);
        feature->setPersistentID(30 + i);
        feature->addAttribute(new ZdiStringAttribute("NAVN", text, "x"));
        feature->addSpatial(path);
        set.addComposite(feature);
    }
    froe(mappe, "geodatasett", 0, &set);

    const ZdiStringAttribute attributt("NAVN", nullptr, "verdi");
    froe(mappe, "attributt", 3, &attributt);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* mappe = std::getenv("ZS_FUZZ_FROE"); mappe && *mappe)
        lagFroe(mappe);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    ProtobufZirk::deserialize_context ctx;
    ProtobufZirk::setBuffer(ctx, reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    try {
        switch (data[0] % 8) {
        case 0: les<ZdiGeodataSet>(ctx); break;
        case 1: les<ZdiFeature>(ctx); break;
        case 2: les<ZdiComposedTypeRegistry>(ctx); break;
        case 3: les<ZdiStringAttribute>(ctx); break;
        case 4: les<ZdaServer>(ctx); break;
        case 5: les<ZAdmUserSet>(ctx); break;
        case 6: les<ArchiveMetadata>(ctx); break;
        default: les<ZdiConflictSet>(ctx); break;
        }
    } catch (const ProtobufZirkException&) {
    }
    return 0;
}
