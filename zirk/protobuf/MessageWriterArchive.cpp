// write_into of the archive model, of the administrative users and of the archive
// metadata, and the message of an archive-model object by class code.
#include "ArchiveMetadata.h"
#include "MessageMapper.h"
#include "MessageWriterFactory.h"
#include "ProtobufZirkException.h"
#include "ZAdmUser.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"

namespace pz = protozirk;
using zirk_protobuf::setParent;

namespace {

// Lists of the archive model are counted without the children marked deleted.
constexpr bool withoutDeleted = false;

} // namespace

// The two flags of every archive object.
void MessageWriter::write_into(const ZdaArchiveBase* o, pz::ArchiveBase* m, int, bool)
{
    m->set_changed(o->isChanged());
    m->set_deleted(o->isDeleted());
}

void MessageWriter::write_into(const ZdaArchivePersistent* o, pz::ArchivePersistent* m,
                               int version, bool keepMeta)
{
    setParent<pz::ArchiveBase>(m, o, version, keepMeta);
    if (version < zirk_protobuf::newestMessageVersion)
        CheckOutside32BitLimits(o->getPersistentID());
    m->set_persistentid(o->getPersistentID());
}

void MessageWriter::write_into(const ZdaAccessCode* o, pz::AccessCode* m, int version,
                               bool keepMeta)
{
    setParent<pz::ArchivePersistent>(m, o, version, keepMeta);
    m->set_code(o->getCode());
    m->set_accessmode(o->getAccessMode() != nullptr);
}

void MessageWriter::write_into(const ZdaAccessMode* o, pz::AccessMode* m, int version,
                               bool keepMeta)
{
    setParent<pz::ArchivePersistent>(m, o, version, keepMeta);
    m->set_mode(o->getMode());
}

void MessageWriter::write_into(const ZdaAccessModeSet* o, pz::AccessModeSet* m, int version,
                               bool keepMeta)
{
    setParent<pz::ArchiveBase>(m, o, version, keepMeta);
    m->set_numaccessmodes(o->numAccessModes(withoutDeleted));
}

void MessageWriter::write_into(const ZdaArchive* o, pz::Archive* m, int version, bool keepMeta)
{
    setParent<pz::ArchivePersistent>(m, o, version, keepMeta);
    m->set_name(o->getName());
    m->set_description(o->getDescription());
}

void MessageWriter::write_into(const ZdaComposedArchive* o, pz::ComposedArchive* m, int version,
                               bool keepMeta)
{
    setParent<pz::Archive>(m, o, version, keepMeta);
    m->set_numarchives(o->numArchives(withoutDeleted));
}

void MessageWriter::write_into(const ZdaSingleArchive* o, pz::SingleArchive* m, int version,
                               bool keepMeta)
{
    setParent<pz::Archive>(m, o, version, keepMeta);
    m->set_areaofinterest(o->getAreaOfInterest() != nullptr);
    m->set_numoptionalclientreferencesystems(o->numOptionalClientReferenceSystems(withoutDeleted));
    m->set_storagecoordinatesystem(o->getStorageCoordinateSystem() != nullptr);
}

void MessageWriter::write_into(const ZdaAvailableArchive* o, pz::AvailableArchive* m, int version,
                               bool keepMeta)
{
    setParent<pz::SingleArchive>(m, o, version, keepMeta);
    m->set_newarchive(o->isNewArchive());
    m->set_changedarchive(o->isChangedArchive());
    m->set_accessible(o->isAccessible());
    m->set_note(o->getNote());
    m->set_numpermissions(o->numPermissions(withoutDeleted));
}

void MessageWriter::write_into(const ZdaPrivateArchive* o, pz::PrivateArchive* m, int version,
                               bool keepMeta)
{
    setParent<pz::SingleArchive>(m, o, version, keepMeta);
    m->set_boundarydefined(o->isBoundaryDefined());
    m->set_typecatalogdefined(o->isTypeCatalogDefined());
    m->set_madeavailable(o->isMadeAvailable());
    // A resolution of 0 is not written, whatever its sign: -0.0 would otherwise reach the
    // wire, where the receiver reads nothing of a sign.
    const double resolution = o->getResolution();
    m->set_resolution(resolution == 0.0 ? 0.0 : resolution);
    m->set_numportals(o->numPortals(withoutDeleted));
    m->set_typecatalog(o->getTypeCatalog() != nullptr);
}

void MessageWriter::write_into(const ZdaAreaOfInterest* o, pz::AreaOfInterest* m, int version,
                               bool keepMeta)
{
    setParent<pz::ArchivePersistent>(m, o, version, keepMeta);
    m->set_name(o->getName());
}

void MessageWriter::write_into(const ZdaComposedAreaOfInterest* o, pz::ComposedAreaOfInterest* m,
                               int version, bool keepMeta)
{
    setParent<pz::AreaOfInterest>(m, o, version, keepMeta);
    m->set_numareasofinterest(o->numAreaOfInterests(withoutDeleted));
}

void MessageWriter::write_into(const ZdaSingleAreaOfInterest* o, pz::SingleAreaOfInterest* m,
                               int version, bool keepMeta)
{
    setParent<pz::AreaOfInterest>(m, o, version, keepMeta);
    m->set_query(o->getQuery() != nullptr);
}

void MessageWriter::write_into(const ZdaConnectString* o, pz::ConnectString* m, int version,
                               bool keepMeta)
{
    setParent<pz::ArchivePersistent>(m, o, version, keepMeta);
    m->set_value(o->getValue());
    m->set_type(MessageMapper::ConvertEnum(o->getType()));
}

void MessageWriter::write_into(const ZdaDcfConnection* o, pz::DcfConnection* m, int version,
                               bool keepMeta)
{
    setParent<pz::ArchiveBase>(m, o, version, keepMeta);
    m->set_hostname(o->getHostName());
    m->set_port(o->getPortNumber());
}

void MessageWriter::write_into(const ZdaOptionalClientReferenceSystem* o,
                               pz::OptionalClientReferenceSystem* m, int version, bool keepMeta)
{
    setParent<pz::ArchivePersistent>(m, o, version, keepMeta);
    m->set_coordsys(o->getCoordsys());
    m->set_editable(o->isEditable());
}

void MessageWriter::write_into(const ZdaPhysicalArchive* o, pz::PhysicalArchive* m, int version,
                               bool keepMeta)
{
    setParent<pz::ArchivePersistent>(m, o, version, keepMeta);
    m->set_mappername(o->getMapperName());
    m->set_numconnectstring(o->numConnectString(withoutDeleted));
}

void MessageWriter::write_into(const ZdaPortal* o, pz::Portal* m, int version, bool keepMeta)
{
    setParent<pz::ArchivePersistent>(m, o, version, keepMeta);
    m->set_name(o->getName());
    m->set_description(o->getDescription());
    m->set_accessible(o->isAccessible());
    m->set_numpermissions(o->numPermissions(withoutDeleted));
}

void MessageWriter::write_into(const ZdaServer* o, pz::Server* m, int version, bool keepMeta)
{
    setParent<pz::ArchiveBase>(m, o, version, keepMeta);
    m->set_uuid(o->getUuid());
    m->set_automaticstart(o->automaticStart());
    m->set_activate(o->isActivate());
    m->set_history(o->history());
    m->set_type(o->getType());
    m->set_role(o->getRole());
    m->set_logicalname(o->getLogicalName());
    m->set_accessmode(o->getAccessMode());
    m->set_interpretername(o->getInterpreterName());
    m->set_monitormessagelevels(o->getMonitorMessageLevels());
    m->set_servermessagelanguage(o->getServerMessageLanguage());
    m->set_logfilemessagelevels(o->getLogFileMessageLevels());
    m->set_physicalarchive(o->getPhysicalArchive() != nullptr);
    m->set_numdcfconnections(o->numDcfConnections(withoutDeleted));
}

void MessageWriter::write_into(const ZdaServerSet* o, pz::ServerSet* m, int version, bool keepMeta)
{
    setParent<pz::ArchiveBase>(m, o, version, keepMeta);
    m->set_numservers(o->numServers(withoutDeleted));
}

void MessageWriter::write_into(const ZdaStorageCoordinateSystem* o, pz::StorageCoordinateSystem* m,
                               int version, bool keepMeta)
{
    setParent<pz::ArchiveBase>(m, o, version, keepMeta);
    m->set_coordsys(o->getCoordsys());
    m->set_verticaldatum(o->getVerticalDatum());
}

void MessageWriter::write_into(const ZdaTypeCatalog* o, pz::TypeCatalog* m, int version,
                               bool keepMeta)
{
    setParent<pz::ArchivePersistent>(m, o, version, keepMeta);
    m->set_name(o->getName());
    m->set_description(o->getDescription());
}

// --- this library's own records ----------------------------------------------------------

void MessageWriter::write_into(const ZAdmUser* o, pz::AdmUser* m, int, bool)
{
    m->set_lid(o->lId);
    m->set_lparentid(o->lParentId);
    m->set_userid(o->userId);
    m->set_fullname(o->fullName);
    m->set_description(o->description);
    m->set_password(o->password);
    m->set_email(o->email);
}

void MessageWriter::write_into(const ZAdmUserSet* o, pz::AdmUserSet* m, int, bool)
{
    m->set_num_admusers(static_cast<std::int32_t>(o->users.size()));
}

void MessageWriter::write_into(const ArchiveMetadata* o, pz::pbArchiveMetadata* m, int, bool)
{
    m->set_hasprivatearchive(o->hasPrivateArchive());
    auto& map = *m->mutable_metadata_map();
    if (o->portionSize)
        map["portionSize"].set_variant_int(*o->portionSize);
    if (o->isLooseGeometryCheckDisabled)
        map["isLooseGeometryCheckDisabled"].set_variant_bool(*o->isLooseGeometryCheckDisabled);
    if (o->saveZBinary)
        map["saveZBinary"].set_variant_bool(*o->saveZBinary);
    if (o->saveUnknown)
        map["saveUnknown"].set_variant_bool(*o->saveUnknown);
    if (o->nameSpace)
        map["namespace"].set_variant_bytes(*o->nameSpace);
    if (o->minimum_allowed_height)
        map["minimum_allowed_height"].set_variant_double(*o->minimum_allowed_height);
    if (o->maximum_allowed_height)
        map["maximum_allowed_height"].set_variant_double(*o->maximum_allowed_height);
}

// --- message by class code ---------------------------------------------------------------

#define ZIRK_ARCHIVE_RECORDS(X) \
    X(ZdaAccessCode, AccessCode) \
    X(ZdaAccessMode, AccessMode) \
    X(ZdaAccessModeSet, AccessModeSet) \
    X(ZdaAvailableArchive, AvailableArchive) \
    X(ZdaComposedArchive, ComposedArchive) \
    X(ZdaComposedAreaOfInterest, ComposedAreaOfInterest) \
    X(ZdaConnectString, ConnectString) \
    X(ZdaDcfConnection, DcfConnection) \
    X(ZdaOptionalClientReferenceSystem, OptionalClientReferenceSystem) \
    X(ZdaPhysicalArchive, PhysicalArchive) \
    X(ZdaPortal, Portal) \
    X(ZdaPrivateArchive, PrivateArchive) \
    X(ZdaServer, Server) \
    X(ZdaServerSet, ServerSet) \
    X(ZdaSingleAreaOfInterest, SingleAreaOfInterest) \
    X(ZdaStorageCoordinateSystem, StorageCoordinateSystem) \
    X(ZdaTypeCatalog, TypeCatalog)

#define ZIRK_WRITE_CASE(Class, Message) \
    case Class::classCode:              \
        return write_new<pz::Message>(static_cast<const Class*>(object), version, keepMeta);

google::protobuf::Message* MessageWriter::writeByClass(const ZdaArchiveBase* object, int version,
                                                       bool keepMeta, const char* function)
{
    switch (object->type_code()) {
        ZIRK_ARCHIVE_RECORDS(ZIRK_WRITE_CASE)
    default:
        zirk_protobuf::raiseNoMessage(object->type_code(), function);
    }
}

google::protobuf::Message* MessageWriter::writeByClass(const ZAdmUser* object, int version,
                                                       bool keepMeta, const char*)
{
    return write_new<pz::AdmUser>(object, version, keepMeta);
}

google::protobuf::Message* MessageWriter::writeByClass(const ZAdmUserSet* object, int version,
                                                       bool keepMeta, const char*)
{
    return write_new<pz::AdmUserSet>(object, version, keepMeta);
}

google::protobuf::Message* MessageWriter::writeByClass(const ArchiveMetadata* object, int version,
                                                       bool keepMeta, const char*)
{
    return write_new<pz::pbArchiveMetadata>(object, version, keepMeta);
}
