// Child items of the action model's classes and their dispatch by class code.
#include "ProtobufSerializer.h"

#include "ProtobufSerializerDispatch.h"
#include "ZdiActionSequence.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeoObject.h"
#include "ZdiGeodataSet.h"
#include "ZdiQuery.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"

using zirk_protobuf::indexAt;

// The geodata set of every action; actions of one sequence that share it refer to it by
// an empty record after its first full record.
void ProtobufSerializer::attach(const ZdiAction* o, ProtobufWriter* w)
{
    if (ZdiGeodataSet* set = o->getGeodataSet())
        to_buffer_maybe(set, w);
}

// The sequence's set goes out before its actions. With three actions on that same set, it is
// written in full here, and then each action's own attach leaves one empty record for it.
void ProtobufSerializer::attach(const ZdiActionSequence* o, ProtobufWriter* w)
{
    if (ZdiGeodataSet* set = o->getGeodataSet())
        to_buffer_maybe(set, w);
    for (int i = 0; i < o->numActions(); ++i)
        to_buffer(o->getAction(indexAt(i)), w);
}

// The cast selects the ZdiAction overload. Without it the call would resolve to this same method
// and recurse without end. Other classes below reach their base part in the same way.
void ProtobufSerializer::attach(const ZdiCreate* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAction*>(o), w);
    // Features are counted, not written: a create with three features adds three empty records
    // after the geodata set, and none if the count is 0.
    writeEmpties(o->numFeatures(), w);
}

void ProtobufSerializer::attach(const ZdiCreateType* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAction*>(o), w);
    // Unlike ZdiEraseType and ZdiReplaceType, which write just a placeholder per type, the types
    // themselves are passed on here.
    for (int i = 0; i < o->numTypes(); ++i)
        to_buffer_maybe(o->getType(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiErase* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAction*>(o), w);
    if (ZdiSelectionSet* selection = o->getSelectionSet())
        to_buffer(selection, w);
}

void ProtobufSerializer::attach(const ZdiEraseType* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAction*>(o), w);
    writeEmpties(o->numTypes(), w);
}

// Also the child items of a replacement of the archive heading.
void ProtobufSerializer::attach(const ZdiReplace* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAction*>(o), w);
    writeEmpties(o->numFeatures(), w);
}

void ProtobufSerializer::attach(const ZdiReplaceType* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAction*>(o), w);
    writeEmpties(o->numTypes(), w);
}

void ProtobufSerializer::attach(const ZdiModify* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAction*>(o), w);
    // The modification goes before the selection. Either may be null and then leaves no record, so
    // a modify has between zero and three child items, the geodata set included.
    if (ZdiModifyAction* modification = o->getModifyAction())
        to_buffer(modification, w);
    if (ZdiSelectionSet* selection = o->getSelectionSet())
        to_buffer(selection, w);
}

void ProtobufSerializer::attach(const ZdiReindex* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAction*>(o), w);
    if (ZdiSpatialPropertyObject* extremal = o->getExtremal())
        to_buffer(extremal, w);
}

// Starts without the ZdiAction part, so a feature set writes no geodata set, just one empty record
// per feature.
void ProtobufSerializer::attach(const ZdiFeatureSet* o, ProtobufWriter* w)
{
    writeEmpties(o->numFeatures(), w);
}

void ProtobufSerializer::attach(const ZdiCompositeSelectionSet* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numSelectionSets(); ++i)
        to_buffer(o->getSelectionSet(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiQuerySet* o, ProtobufWriter* w)
{
    if (ZdiQuery* query = o->getQuery())
        to_buffer(query, w);
}

// The second name picks the attach overload. ZdiUnlock, for example, is cast to ZdiAction and gets
// just the geodata set, while ZdiReplaceArchiveHeading shares the writer of ZdiReplace.
#define ZIRK_ACTION_ATTACH(X) \
    X(ZdiActionSequence, ZdiActionSequence) \
    X(ZdiCompositeSelectionSet, ZdiCompositeSelectionSet) \
    X(ZdiCreate, ZdiCreate) \
    X(ZdiCreateType, ZdiCreateType) \
    X(ZdiErase, ZdiErase) \
    X(ZdiEraseType, ZdiEraseType) \
    X(ZdiFeatureSet, ZdiFeatureSet) \
    X(ZdiModify, ZdiModify) \
    X(ZdiQuerySet, ZdiQuerySet) \
    X(ZdiReindex, ZdiReindex) \
    X(ZdiReplaceType, ZdiReplaceType) \
    X(ZdiSetAction, ZdiAction) \
    X(ZdiFeatureAction, ZdiAction) \
    X(ZdiServerState, ZdiAction) \
    X(ZdiExecuteAction, ZdiAction) \
    X(ZdiEraseNotification, ZdiAction) \
    X(ZdiUnlock, ZdiAction) \
    X(ZdiReplace, ZdiReplace) \
    X(ZdiReplaceArchiveHeading, ZdiReplace)

#define ZIRK_ACTION_NO_CHILDREN(X) \
    X(ZdiModifyAction) \
    X(ZdiSelectionSet)

// The cases cast without a check, so type_code() must name the object's real class. A class in
// neither table ends in raiseNoAttach; one listed twice would not compile, because its case label
// repeats.
void ProtobufSerializer::attachByClass(const ZdiActionBase* object, ProtobufWriter* writer,
                                       const char* function)
{
    switch (object->type_code()) {
        ZIRK_ACTION_ATTACH(ZIRK_ATTACH_CASE)
        ZIRK_ACTION_NO_CHILDREN(ZIRK_NO_CHILDREN_CASE)
    default:
        zirk_protobuf::raiseNoAttach(object->type_code(), function);
    }
}
