// write_into of the action model, and the message of an action-model object by class code.
#include "MessageWriterFactory.h"
#include "ProtobufZirkException.h"
#include "ZdiActionSequence.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"

namespace pz = protozirk;
using zirk_protobuf::idOf;
using zirk_protobuf::setParent;

namespace {

template <class Object, class AddId>
void addIds(int count, Object get, AddId add)
{
    for (int i = 0; i < count; ++i)
        add(idOf(get(static_cast<std::uint32_t>(i))));
}

} // namespace

void MessageWriter::write_into(const ZdiActionSequence* o, pz::ActionSequence* m, int, bool)
{
    m->set_geodataset(idOf(o->getGeodataSet()));
    m->set_numactions(o->numActions());
}

template <class M>
M* MessageWriter::write_new(const ZdiActionSequence* sequence)
{
    auto message = std::make_unique<M>();
    write_into(sequence, message.get(), zirk_protobuf::newestMessageVersion, true);
    return message.release();
}

template pz::ActionSequence* MessageWriter::write_new<pz::ActionSequence>(const ZdiActionSequence*);

void MessageWriter::write_into(const ZdiAction* o, pz::Action* m, int, bool)
{
    m->set_historic(o->isHistoric());
    m->set_geodataset(idOf(o->getGeodataSet()));
}

void MessageWriter::write_into(const ZdiSetAction* o, pz::SetAction* m, int version, bool keepMeta)
{
    setParent<pz::Action>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiFeatureAction* o, pz::FeatureAction* m, int version,
                               bool keepMeta)
{
    setParent<pz::Action>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiExecuteAction* o, pz::ExecuteAction* m, int version,
                               bool keepMeta)
{
    setParent<pz::Action>(m, o, version, keepMeta);
    m->set_command(o->getCommand());
}

void MessageWriter::write_into(const ZdiServerState* o, pz::ServerState* m, int version,
                               bool keepMeta)
{
    setParent<pz::Action>(m, o, version, keepMeta);
    m->set_state(o->getState());
    m->set_time(o->getTime());
}

void MessageWriter::write_into(const ZdiCreate* o, pz::Create* m, int version, bool keepMeta)
{
    setParent<pz::SetAction>(m, o, version, keepMeta);
    addIds(o->numFeatures(), [o](std::uint32_t i) { return o->getFeature(i); },
           [m](std::int64_t id) { m->add_features(id); });
}

void MessageWriter::write_into(const ZdiCreateType* o, pz::CreateType* m, int version,
                               bool keepMeta)
{
    setParent<pz::SetAction>(m, o, version, keepMeta);
    addIds(o->numTypes(), [o](std::uint32_t i) { return o->getType(i); },
           [m](std::int64_t id) { m->add_types(id); });
}

void MessageWriter::write_into(const ZdiErase* o, pz::Erase* m, int version, bool keepMeta)
{
    setParent<pz::SetAction>(m, o, version, keepMeta);
    m->set_selectionset(o->getSelectionSet() != nullptr);
}

void MessageWriter::write_into(const ZdiEraseNotification* o, pz::EraseNotification* m,
                               int version, bool keepMeta)
{
    setParent<pz::SetAction>(m, o, version, keepMeta);
    m->set_id(o->getId());
}

void MessageWriter::write_into(const ZdiEraseType* o, pz::EraseType* m, int version, bool keepMeta)
{
    setParent<pz::SetAction>(m, o, version, keepMeta);
    addIds(o->numTypes(), [o](std::uint32_t i) { return o->getType(i); },
           [m](std::int64_t id) { m->add_types(id); });
}

void MessageWriter::write_into(const ZdiModify* o, pz::Modify* m, int version, bool keepMeta)
{
    setParent<pz::FeatureAction>(m, o, version, keepMeta);
    m->set_modifyaction(o->getModifyAction() != nullptr);
    m->set_selectionset(o->getSelectionSet() != nullptr);
}

void MessageWriter::write_into(const ZdiReindex* o, pz::Reindex* m, int version, bool keepMeta)
{
    setParent<pz::FeatureAction>(m, o, version, keepMeta);
    m->set_gridsize(o->getGridSize());
    m->set_numberoflevels(o->getNumberOfLevels());
    m->set_extremal(o->getExtremal() != nullptr);
}

void MessageWriter::write_into(const ZdiReplace* o, pz::Replace* m, int version, bool keepMeta)
{
    setParent<pz::FeatureAction>(m, o, version, keepMeta);
    addIds(o->numFeatures(), [o](std::uint32_t i) { return o->getFeature(i); },
           [m](std::int64_t id) { m->add_features(id); });
}

void MessageWriter::write_into(const ZdiReplaceArchiveHeading* o, pz::ReplaceArchiveHeading* m,
                               int version, bool keepMeta)
{
    setParent<pz::Replace>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiReplaceType* o, pz::ReplaceType* m, int version,
                               bool keepMeta)
{
    setParent<pz::FeatureAction>(m, o, version, keepMeta);
    addIds(o->numTypes(), [o](std::uint32_t i) { return o->getType(i); },
           [m](std::int64_t id) { m->add_types(id); });
}

void MessageWriter::write_into(const ZdiUnlock* o, pz::Unlock* m, int version, bool keepMeta)
{
    setParent<pz::FeatureAction>(m, o, version, keepMeta);
    m->set_unlockkey(o->getUnlockKey());
}

void MessageWriter::write_into(const ZdiSelectionSet*, pz::SelectionSet*, int, bool) {}
void MessageWriter::write_into(const ZdiModifyAction*, pz::ModifyAction*, int, bool) {}

void MessageWriter::write_into(const ZdiCompositeSelectionSet* o, pz::CompositeSelectionSet* m,
                               int version, bool keepMeta)
{
    setParent<pz::SelectionSet>(m, o, version, keepMeta);
    m->set_numselectionsets(o->numSelectionSets());
}

void MessageWriter::write_into(const ZdiFeatureSet* o, pz::FeatureSet* m, int version,
                               bool keepMeta)
{
    setParent<pz::SelectionSet>(m, o, version, keepMeta);
    addIds(o->numFeatures(), [o](std::uint32_t i) { return o->getFeature(i); },
           [m](std::int64_t id) { m->add_features(id); });
}

void MessageWriter::write_into(const ZdiQuerySet* o, pz::QuerySet* m, int version, bool keepMeta)
{
    setParent<pz::SelectionSet>(m, o, version, keepMeta);
    m->set_query(o->getQuery() != nullptr);
}

#define ZIRK_ACTION_RECORDS(X) \
    X(ZdiCompositeSelectionSet, CompositeSelectionSet) \
    X(ZdiCreate, Create) \
    X(ZdiCreateType, CreateType) \
    X(ZdiErase, Erase) \
    X(ZdiEraseNotification, EraseNotification) \
    X(ZdiEraseType, EraseType) \
    X(ZdiExecuteAction, ExecuteAction) \
    X(ZdiFeatureAction, FeatureAction) \
    X(ZdiFeatureSet, FeatureSet) \
    X(ZdiModify, Modify) \
    X(ZdiModifyAction, ModifyAction) \
    X(ZdiQuerySet, QuerySet) \
    X(ZdiReindex, Reindex) \
    X(ZdiReplace, Replace) \
    X(ZdiReplaceArchiveHeading, ReplaceArchiveHeading) \
    X(ZdiReplaceType, ReplaceType) \
    X(ZdiSelectionSet, SelectionSet) \
    X(ZdiServerState, ServerState) \
    X(ZdiSetAction, SetAction) \
    X(ZdiUnlock, Unlock)

#define ZIRK_WRITE_CASE(Class, Message) \
    case Class::classCode:              \
        return write_new<pz::Message>(static_cast<const Class*>(object), version, keepMeta);

google::protobuf::Message* MessageWriter::writeByClass(const ZdiActionBase* object, int version,
                                                       bool keepMeta, const char* function)
{
    switch (object->type_code()) {
    case ZdiActionSequence::classCode:
        return write_new<pz::ActionSequence>(static_cast<const ZdiActionSequence*>(object));
        ZIRK_ACTION_RECORDS(ZIRK_WRITE_CASE)
    default:
        zirk_protobuf::raiseNoMessage(object->type_code(), function);
    }
}
