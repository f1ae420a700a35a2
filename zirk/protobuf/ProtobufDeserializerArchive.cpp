// Readers of the archive model's classes and of this library's own records
// (administrative users, archive metadata); and their dispatch by class code.
#include "ProtobufDeserializerRecords.h"

#include "MessageMapper.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaAreaOfInterest.h"
#include "ZdaPhysicalArchive.h"
#include "ZdaPortal.h"
#include "ZdaReferenceSystem.h"
#include "ZdaServer.h"
#include "ZdaTypeCatalog.h"
#include "ZdiQuery.h"

namespace pz = protozirk;
using namespace zirk_protobuf;

// --- bases -------------------------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader*, ZdaArchiveBase* o, pz::ArchiveBase* m)
{
    // Only flags from the message are set; the reader is not needed, so this base adds no records
    // to the stream.
    o->setChanged(m->changed());
    o->setDeleted(m->deleted());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaArchivePersistent* o,
                                     pz::ArchivePersistent* m)
{
    // Base parts are read from the root downwards: the changed and deleted flags are set before
    // the identifier, and both before the members of the derived class.
    read_impl(r, o, m->mutable_parent());
    o->setPersistentID(m->persistentid());
}

// --- access ------------------------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaAccessCode* o, pz::AccessCode* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setCode(m->code());
    // The received object comes as a raw pointer and is wrapped at once, so ownership passes to
    // the access code through the unique_ptr. Without the flag the setter is not called.
    if (m->accessmode())
        o->setAccessMode(std::unique_ptr<ZdaAccessMode>(recieve_any<ZdaAccessMode>(r)));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaAccessMode* o, pz::AccessMode* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setMode(m->mode());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaAccessModeSet* o, pz::AccessModeSet* m)
{
    read_impl(r, o, m->mutable_parent());
    // The number of modes is in the message and the modes follow as records. A count of 0 leaves
    // the set empty and the reader where it was.
    for (int i = 0; i < countOf(m->numaccessmodes()); ++i)
        o->addAccessMode(recieve_any<ZdaAccessMode>(r));
}

// --- archives ----------------------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaArchive* o, pz::Archive* m)
{
    // A name or description absent from the message arrives as protobuf's default and overwrites
    // the member all the same; the setters are not conditional.
    read_impl(r, o, m->mutable_parent());
    o->setName(m->name());
    o->setDescription(m->description());
}

// The member archives are only listed by the composed one: the caller's.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaComposedArchive* o,
                                     pz::ComposedArchive* m)
{
    read_impl(r, o, m->mutable_parent());
    for (int i = 0; i < countOf(m->numarchives()); ++i) {
        // The member is read together with its own nested records before the next one starts, so
        // the loop always stands at the beginning of a member.
        ZdaSingleArchive* member = recieve_any<ZdaSingleArchive>(r);
        // The entry is made before the next member is read, so the members received so far are on
        // record if a later one fails. Null gets no entry but is still passed to addArchive.
        if (member != nullptr)
            state_->current().referredChildren.push_back(receivedOf(member));
        o->addArchive(member);
    }
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaSingleArchive* o, pz::SingleArchive* m)
{
    read_impl(r, o, m->mutable_parent());
    // Which member a record belongs to is settled only by the order of these reads. With an area
    // of interest, two client systems and a storage system announced, four records follow, each
    // with its nested ones: the area, the two systems, then the storage system. Swapping two steps
    // would hand records to the wrong member.
    if (m->areaofinterest())
        o->setAreaOfInterest(recieve_any<ZdaAreaOfInterest>(r));
    for (int i = 0; i < countOf(m->numoptionalclientreferencesystems()); ++i)
        o->addOptionalClientReferenceSystem(recieve_any<ZdaOptionalClientReferenceSystem>(r));
    if (m->storagecoordinatesystem())
        o->setStorageCoordinateSystem(recieve_any<ZdaStorageCoordinateSystem>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaAvailableArchive* o,
                                     pz::AvailableArchive* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setNewArchive(m->newarchive());
    o->setChangedArchive(m->changedarchive());
    o->setAccessible(m->accessible());
    o->setNote(m->note());
    // The permissions come after any records that the parent part has taken, such as the area of
    // interest and reference systems of a single archive.
    for (int i = 0; i < countOf(m->numpermissions()); ++i)
        o->addPermission(recieve_any<ZdaAccessCode>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaPrivateArchive* o, pz::PrivateArchive* m)
{
    read_impl(r, o, m->mutable_parent());
    // These setters copy values out of the parsed message and can stand in any order; the portals
    // and the type catalog below cannot, because they are taken from the stream one after the
    // other.
    o->setBoundaryDefined(m->boundarydefined());
    o->setMadeAvailable(m->madeavailable());
    o->setResolution(m->resolution());
    o->setTypeCatalogDefined(m->typecatalogdefined());
    for (int i = 0; i < countOf(m->numportals()); ++i)
        o->addPortal(recieve_any<ZdaPortal>(r));
    // The catalog is read only after the last portal, even though its flag is known from the
    // start.
    if (m->typecatalog())
        o->setTypeCatalog(recieve_any<ZdaTypeCatalog>(r));
}

// --- areas of interest -------------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaAreaOfInterest* o, pz::AreaOfInterest* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setName(m->name());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaComposedAreaOfInterest* o,
                                     pz::ComposedAreaOfInterest* m)
{
    read_impl(r, o, m->mutable_parent());
    // The members are typed as single areas, so a composed area is built from single ones and not
    // from further composed ones.
    for (int i = 0; i < countOf(m->numareasofinterest()); ++i)
        o->addAreaOfInterest(recieve_any<ZdaSingleAreaOfInterest>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaSingleAreaOfInterest* o,
                                     pz::SingleAreaOfInterest* m)
{
    read_impl(r, o, m->mutable_parent());
    // The query is optional; an area without one takes no record and leaves the member unset by
    // this reader.
    if (m->query())
        o->setQuery(recieve_any<ZdiQuery>(r));
}

// --- physical archives, servers and reference systems ------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaConnectString* o, pz::ConnectString* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
    // The type is an enumeration of the message and is translated to the library's own by the
    // mapper, so a new value has to be handled there too.
    o->setType(MessageMapper::ConvertEnum(m->type()));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaDcfConnection* o, pz::DcfConnection* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setHostName(m->hostname());
    o->setPortNumber(m->port());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaOptionalClientReferenceSystem* o,
                                     pz::OptionalClientReferenceSystem* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setCoordsys(m->coordsys());
    o->setEditable(m->editable());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaPhysicalArchive* o,
                                     pz::PhysicalArchive* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setMapperName(m->mappername());
    // The connect strings keep the order in which their records arrive, since each is added as
    // soon as it has been read.
    for (int i = 0; i < countOf(m->numconnectstring()); ++i)
        o->addConnectString(recieve_any<ZdaConnectString>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaPortal* o, pz::Portal* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setName(m->name());
    o->setDescription(m->description());
    o->setAccessible(m->accessible());
    // Permissions are full access codes, and each may bring an access mode record of its own,
    // which is consumed inside this call.
    for (int i = 0; i < countOf(m->numpermissions()); ++i)
        o->addPermission(recieve_any<ZdaAccessCode>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaServer* o, pz::Server* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setUuid(m->uuid());
    o->setAutomaticStart(m->automaticstart());
    o->setActivate(m->activate());
    o->setHistory(m->history());
    o->setType(m->type());
    o->setRole(m->role());
    o->setLogicalName(m->logicalname());
    // Here the access mode is a plain value inside the message, unlike in ZdaAccessCode, where it
    // is a record of its own.
    o->setAccessMode(m->accessmode());
    o->setInterpreterName(m->interpretername());
    o->setMonitorMessageLevels(m->monitormessagelevels());
    o->setServerMessageLanguage(m->servermessagelanguage());
    o->setLogFileMessageLevels(m->logfilemessagelevels());
    // The physical archive with its connect strings comes before the connections. For a server
    // with the flag set and two connections, the reader meets the physical archive, its nested
    // records, and then the two connections.
    if (m->physicalarchive())
        o->setPhysicalArchive(recieve_any<ZdaPhysicalArchive>(r));
    for (int i = 0; i < countOf(m->numdcfconnections()); ++i)
        o->addDcfConnection(recieve_any<ZdaDcfConnection>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaServerSet* o, pz::ServerSet* m)
{
    read_impl(r, o, m->mutable_parent());
    // Each server consumes its physical archive and its connections before the next server begins.
    for (int i = 0; i < countOf(m->numservers()); ++i)
        o->addServer(recieve_any<ZdaServer>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaStorageCoordinateSystem* o,
                                     pz::StorageCoordinateSystem* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setCoordsys(m->coordsys());
    o->setVerticalDatum(m->verticaldatum());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdaTypeCatalog* o, pz::TypeCatalog* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setName(m->name());
    o->setDescription(m->description());
}

// --- administrative users and archive metadata -------------------------------------------

// The numbers keep their low 32 bits.
void ProtobufDeserializer::read_impl(ProtobufReader*, ZAdmUser* o, pz::AdmUser* m)
{
    // As an example, 4294967297 (2 to the power of 32, plus 1) becomes 1, and 4294967295 becomes
    // -1. The parent's number is cut in the same way, so equal numbers on the wire remain equal
    // here.
    o->lId = static_cast<std::int32_t>(m->lid());
    o->lParentId = static_cast<std::int32_t>(m->lparentid());
    o->userId = m->userid();
    o->fullName = m->fullname();
    o->description = m->description();
    o->password = m->password();
    o->email = m->email();
}

// A user record without a class gives no user: the set holds users by value and leaves
// it out.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZAdmUserSet* o, pz::AdmUserSet* m)
{
    // The count covers the records and not the users that result: with three records, one of them
    // without a class, the set ends up with two users. The reader must still take the empty
    // record, or the following ones would be out of step.
    for (int i = 0; i < countOf(m->num_admusers()); ++i) {
        // The set stores a copy, so the received object is needed only for this round; the
        // unique_ptr frees it then, also when push_back throws.
        const std::unique_ptr<ZAdmUser> user(recieve_any<ZAdmUser>(r));
        if (user != nullptr)
            o->users.push_back(*user);
    }
}

namespace {

// The value of a map entry when it is of the kind expected; otherwise the kind's zero.
template <class V, class Get>
void takeEntry(const google::protobuf::Map<std::string, pz::Variant>& map, const char* key,
               pz::Variant::DataCase kind, Get get, std::optional<V>& member)
{
    // There are three outcomes. A missing key leaves the optional as it was, so the caller can
    // tell that nothing was sent. An entry of the expected kind is converted to V. An entry of
    // another kind still fills the optional, but with V{}: a portionSize sent as a bool gives 0,
    // not an empty optional.
    const auto found = map.find(key);
    if (found == map.end())
        return;
    member = found->second.data_case() == kind ? static_cast<V>(get(found->second)) : V{};
}

} // namespace

void ProtobufDeserializer::read_impl(ProtobufReader* r, ArchiveMetadata* o,
                                     pz::pbArchiveMetadata* m)
{
    // The keys below are part of the format and are matched exactly, including case; some are in
    // camel case and others use underscores. Keys in the map that are not asked for are ignored.
    const auto& map = m->metadata_map();
    takeEntry(map, "portionSize", pz::Variant::kVariantInt,
              [](const pz::Variant& v) { return v.variant_int(); }, o->portionSize);
    takeEntry(map, "isLooseGeometryCheckDisabled", pz::Variant::kVariantBool,
              [](const pz::Variant& v) { return v.variant_bool(); }, o->isLooseGeometryCheckDisabled);
    takeEntry(map, "saveZBinary", pz::Variant::kVariantBool,
              [](const pz::Variant& v) { return v.variant_bool(); }, o->saveZBinary);
    takeEntry(map, "saveUnknown", pz::Variant::kVariantBool,
              [](const pz::Variant& v) { return v.variant_bool(); }, o->saveUnknown);
    // The member cannot be spelt like its key, because namespace is a keyword in C++. The value
    // travels as bytes, so a string entry of another kind gives an empty value.
    takeEntry(map, "namespace", pz::Variant::kVariantBytes,
              [](const pz::Variant& v) { return v.variant_bytes(); }, o->nameSpace);
    takeEntry(map, "minimum_allowed_height", pz::Variant::kVariantDouble,
              [](const pz::Variant& v) { return v.variant_double(); }, o->minimum_allowed_height);
    takeEntry(map, "maximum_allowed_height", pz::Variant::kVariantDouble,
              [](const pz::Variant& v) { return v.variant_double(); }, o->maximum_allowed_height);
    // The map is part of the message; only the private archive is a record in the stream.
    if (m->hasprivatearchive()) {
        o->setPrivateArchive(std::unique_ptr<ZdaPrivateArchive>(recieve_any<ZdaPrivateArchive>(r)));
        // Set after the archive has been read, so it remains unset when reading fails. It is also
        // set when the record yields no object, which tells an announced but empty archive from
        // one that was not announced.
        o->privateArchiveReceived = true;
    }
}

// --- dispatch by class code --------------------------------------------------------------

#define ZIRK_ARCHIVE_ROWS(X) \
    X(ZdaAccessCode) \
    X(ZdaAccessMode) \
    X(ZdaAccessModeSet) \
    X(ZdaAvailableArchive) \
    X(ZdaComposedArchive) \
    X(ZdaComposedAreaOfInterest) \
    X(ZdaConnectString) \
    X(ZdaDcfConnection) \
    X(ZdaOptionalClientReferenceSystem) \
    X(ZdaPhysicalArchive) \
    X(ZdaPortal) \
    X(ZdaPrivateArchive) \
    X(ZdaServer) \
    X(ZdaServerSet) \
    X(ZdaSingleAreaOfInterest) \
    X(ZdaStorageCoordinateSystem) \
    X(ZdaTypeCatalog) \
    X(ZAdmUser) \
    X(ZAdmUserSet) \
    X(ArchiveMetadata)

// Handles the classes listed in the rows above and reports whether the code was one of them. Bases
// such as ZdaArchiveBase, ZdaArchive, ZdaSingleArchive and ZdaAreaOfInterest have readers but no
// rows: they are read as the parent part of a derived class.
bool ProtobufDeserializer::receiveArchive(std::int64_t classCode, ProtobufReader* reader,
                                          Received& out)
{
    switch (classCode) {
// A class added to the model needs both a read_impl overload and a row above; with the overload
// alone its code would end in the default branch.
#define ZIRK_ROW(Class)                               \
    case Class::classCode:                            \
        out = receivedOf(recieve<Class>(reader));    \
        return true;
        ZIRK_ARCHIVE_ROWS(ZIRK_ROW)
#undef ZIRK_ROW
    default:
        // An unknown code is not an error here: nothing has been read and out is unchanged, so the
        // caller decides what follows.
        return false;
    }
}
