// Readers of the action model's classes: actions, action sequences and selection sets;
// and their dispatch by class code.
#include "ProtobufDeserializerRecords.h"

#include "ZdiActionSequence.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeoObject.h"
#include "ZdiGeodataSet.h"
#include "ZdiQuery.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"

namespace pz = protozirk;
using namespace zirk_protobuf;

// --- actions -----------------------------------------------------------------------------

// The geodata set that the action works on is the caller's when it arrives in full.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiAction* o, pz::Action* m)
{
    o->setHistoric(m->historic());
    // An identifier of 0 stands for no geodata set: the setter is then not called and nothing is
    // asked of the reader.
    if (m->geodataset() == 0)
        return;
    // The callback captures the pointer o by value, so it does not depend on this function's stack
    // frame; o itself has to be alive whenever the callback runs.
    recieveCallerOwned(r, {[o](ZdiPersistentObject* object) {
                               o->setGeodataSet(referred<ZdiGeodataSet>(object));
                           },
                           m->geodataset()});
}

// The parent call picks its overload by the type of the nested message: generated message classes
// do not convert into one another, while o converts to its base class. mutable_parent() creates an
// empty parent when the message has none, so the base members then get protobuf's defaults instead
// of a null pointer being followed.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiSetAction* o, pz::SetAction* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiFeatureAction* o, pz::FeatureAction* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiExecuteAction* o, pz::ExecuteAction* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setCommand(m->command());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiServerState* o, pz::ServerState* m)
{
    // The parent goes first because it may take records of its own from the stream, such as a
    // geodata set; the plain fields below come out of the message already parsed and do not move
    // the reader.
    read_impl(r, o, m->mutable_parent());
    o->setState(m->state());
    o->setTime(m->time());
}

// The features were sent before, each as an empty record.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCreate* o, pz::Create* m)
{
    read_impl(r, o, m->mutable_parent());
    // One call to addFeature for each identifier, in the order of the message; an identifier
    // listed twice is looked up and added twice.
    for (const std::int64_t id : m->features())
        o->addFeature(recieve_already_sent<ZdiPersistentObject>(r, id));
}

// New types may follow later in the stream.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCreateType* o, pz::CreateType* m)
{
    read_impl(r, o, m->mutable_parent());
    for (const std::int64_t id : m->types()) {
        // Since a type may be resolved only after this loop has ended, the order of the addType
        // calls can differ from the order of the identifiers in the message.
        recieve_maybe(r, {[o](ZdiPersistentObject* object) { o->addType(object); }, id});
    }
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiErase* o, pz::Erase* m)
{
    read_impl(r, o, m->mutable_parent());
    // The field serves only as a flag here: the selection set itself is the next record in the
    // stream. When the flag is unset no record may be taken, or the reader would consume one that
    // belongs to someone else.
    if (m->selectionset())
        o->setSelectionSet(recieve_any<ZdiSelectionSet>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiEraseNotification* o,
                                     pz::EraseNotification* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setId(m->id());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiEraseType* o, pz::EraseType* m)
{
    read_impl(r, o, m->mutable_parent());
    for (const std::int64_t id : m->types())
        o->addType(recieve_already_sent<ZdiPersistentObject>(r, id));
}

// The modification is only referred to by the action: the caller's.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiModify* o, pz::Modify* m)
{
    read_impl(r, o, m->mutable_parent());
    // The two optional records are read in a fixed order, modification first. With only
    // selectionset set, the first record after the parent's is the selection set.
    if (m->modifyaction()) {
        ZdiModifyAction* modification = recieve_any<ZdiModifyAction>(r);
        // The entry in referredChildren is made before another record is read, so it already
        // exists if reading the selection set fails. A null result gets no entry, yet is still
        // passed to the setter.
        if (modification != nullptr)
            state_->current().referredChildren.push_back(receivedOf(modification));
        o->setModifyAction(modification);
    }
    if (m->selectionset())
        o->setSelectionSet(recieve_any<ZdiSelectionSet>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiReindex* o, pz::Reindex* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setGridSize(m->gridsize());
    o->setNumberOfLevels(m->numberoflevels());
    // Grid size and level count travel in the message itself, while the extremal object is a
    // separate record that follows only when the flag is set.
    if (m->extremal())
        o->setExtremal(recieve_any<ZdiSpatialPropertyObject>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiReplace* o, pz::Replace* m)
{
    read_impl(r, o, m->mutable_parent());
    for (const std::int64_t id : m->features())
        o->addFeature(recieve_already_sent<ZdiPersistentObject>(r, id));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiReplaceArchiveHeading* o,
                                     pz::ReplaceArchiveHeading* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiReplaceType* o, pz::ReplaceType* m)
{
    read_impl(r, o, m->mutable_parent());
    for (const std::int64_t id : m->types())
        o->addType(recieve_already_sent<ZdiPersistentObject>(r, id));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiUnlock* o, pz::Unlock* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setUnlockKey(m->unlockkey());
}

// --- sequences and selection sets --------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiActionSequence* o,
                                     pz::ActionSequence* m)
{
    // A sequence has no parent message to read. Its geodata set is dealt with before the actions,
    // and that order has to match the order of the records in the stream.
    if (m->geodataset() != 0) {
        recieveCallerOwned(r, {[o](ZdiPersistentObject* object) {
                                   o->setGeodataSet(referred<ZdiGeodataSet>(object));
                               },
                               m->geodataset()});
    }
    // Each action may be of a different class; a nested record names its own class, so only the
    // common base is given here.
    for (int i = 0; i < countOf(m->numactions()); ++i)
        o->addAction(recieve_any<ZdiAction>(r));
}

// Takes nothing from the message and no record from the stream, but the overload has to exist for
// the class's own row in the dispatch below.
void ProtobufDeserializer::read_impl(ProtobufReader*, ZdiSelectionSet*, pz::SelectionSet*) {}

void ProtobufDeserializer::read_impl(ProtobufReader*, ZdiModifyAction*, pz::ModifyAction*) {}

// The member sets are only referred to by the composite: the caller's.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCompositeSelectionSet* o,
                                     pz::CompositeSelectionSet* m)
{
    read_impl(r, o, m->mutable_parent());
    // The count comes from the message, the members from the stream. A null member is left out of
    // referredChildren but still handed to addSelectionSet, so the composite gets one call per
    // record.
    for (int i = 0; i < countOf(m->numselectionsets()); ++i) {
        ZdiSelectionSet* member = recieve_any<ZdiSelectionSet>(r);
        if (member != nullptr)
            state_->current().referredChildren.push_back(receivedOf(member));
        o->addSelectionSet(member);
    }
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiFeatureSet* o, pz::FeatureSet* m)
{
    read_impl(r, o, m->mutable_parent());
    for (const std::int64_t id : m->features())
        o->addFeature(recieve_already_sent<ZdiPersistentObject>(r, id));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiQuerySet* o, pz::QuerySet* m)
{
    read_impl(r, o, m->mutable_parent());
    // Without the flag the query set keeps the query it was constructed with, as the setter is not
    // called.
    if (m->query())
        o->setQuery(recieve_any<ZdiQuery>(r));
}

// --- dispatch by class code --------------------------------------------------------------

#define ZIRK_ACTION_ROWS(X) \
    X(ZdiActionSequence) \
    X(ZdiCompositeSelectionSet) \
    X(ZdiCreate) \
    X(ZdiCreateType) \
    X(ZdiErase) \
    X(ZdiEraseNotification) \
    X(ZdiEraseType) \
    X(ZdiExecuteAction) \
    X(ZdiFeatureAction) \
    X(ZdiFeatureSet) \
    X(ZdiModify) \
    X(ZdiModifyAction) \
    X(ZdiQuerySet) \
    X(ZdiReindex) \
    X(ZdiReplace) \
    X(ZdiReplaceArchiveHeading) \
    X(ZdiReplaceType) \
    X(ZdiSelectionSet) \
    X(ZdiServerState) \
    X(ZdiSetAction) \
    X(ZdiUnlock)

// Tries the class code against the rows above. On a match the object is read completely before out
// is assigned, so an error raised while reading leaves out as it was. ZdiAction has a reader but
// no row, since it is read here only as the parent part of other actions.
bool ProtobufDeserializer::receiveAction(std::int64_t classCode, ProtobufReader* reader,
                                         Received& out)
{
    switch (classCode) {
// For ZdiCreate the row becomes a case for ZdiCreate::classCode that reads a ZdiCreate, stores it
// in out and returns true. Two classes with the same code would not compile, as case labels must
// differ.
#define ZIRK_ROW(Class)                               \
    case Class::classCode:                            \
        out = receivedOf(recieve<Class>(reader));    \
        return true;
        ZIRK_ACTION_ROWS(ZIRK_ROW)
#undef ZIRK_ROW
    default:
        // Neither the reader nor out has been touched at this point, so the same code can still be
        // offered to another dispatcher.
        return false;
    }
}
