/*
 * Describes the attributes, references and nested elements of the archive classes in templates
 * over a field handler F, so that one description serves each handler passed in. Own<C> tells what
 * class C itself adds; what it inherits is told by the Own of the class named as Below in the
 * level list. In each Own, values hands over plain attributes with getter and setter, refs hands
 * over references to other objects with the way they are held, and children hands over the objects
 * whose elements are nested. An object named in refs but not in children has its element written
 * elsewhere.
 */
#pragma once
// Inside the library: what each level of an archive-model class holds in the model XML
// files, told once for the writer and the reader (see XMLModelKit.h), and the level chain.
// Lists are read without the entries marked deleted: those are neither listed nor
// written.
#include <cstdint>
#include <memory>
#include <string>

#include "XMLModelKit.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiQuery.h"
#include "ZsaManagers.h"

// LEVEL(Class, Below) for every class above the root, ROOT(Class) for the root and
// MANAGER(Class) for the two managers, which are no model objects, in the order of the
// visitor.
#define ZDA_ARCHIVE_XML_LEVELS(LEVEL, ROOT, MANAGER)                  \
    LEVEL(ZdaArchive, ZdaArchivePersistent)                           \
    LEVEL(ZdaComposedArchive, ZdaArchive)                             \
    LEVEL(ZdaSingleArchive, ZdaArchive)                               \
    LEVEL(ZdaPrivateArchive, ZdaSingleArchive)                        \
    LEVEL(ZdaAvailableArchive, ZdaSingleArchive)                      \
    LEVEL(ZdaPortal, ZdaArchivePersistent)                            \
    LEVEL(ZdaTypeCatalog, ZdaArchivePersistent)                       \
    LEVEL(ZdaStorageCoordinateSystem, ZdaArchiveBase)                 \
    LEVEL(ZdaOptionalClientReferenceSystem, ZdaArchivePersistent)     \
    LEVEL(ZdaAreaOfInterest, ZdaArchivePersistent)                    \
    LEVEL(ZdaComposedAreaOfInterest, ZdaAreaOfInterest)               \
    LEVEL(ZdaSingleAreaOfInterest, ZdaAreaOfInterest)                 \
    LEVEL(ZdaAccessCode, ZdaArchivePersistent)                        \
    LEVEL(ZdaAccessMode, ZdaArchivePersistent)                        \
    LEVEL(ZdaAccessModeSet, ZdaArchiveBase)                           \
    MANAGER(ZsaArchiveManager)                                        \
    MANAGER(ZsaAccessModeManager)                                     \
    LEVEL(ZdaServerSet, ZdaArchiveBase)                               \
    LEVEL(ZdaServer, ZdaArchiveBase)                                  \
    LEVEL(ZdaPhysicalArchive, ZdaArchivePersistent)                   \
    LEVEL(ZdaDcfConnection, ZdaArchiveBase)                           \
    LEVEL(ZdaConnectString, ZdaArchivePersistent)                     \
    ROOT(ZdaArchiveBase)                                              \
    LEVEL(ZdaArchivePersistent, ZdaArchiveBase)

namespace zdaarchivexml {

using H = XMLHold;

// The count and the member of a list without the entries marked deleted.
#define ZDA_NUM(C, f) [](C* o) { return o->f(false); }
// Count and member must pass the same flag, because the index counts within the shortened list.
// With entries A, B and C, where B is marked deleted, the count is 2 and index 1 gives C. The
// lambdas also hide the extra flag, so that the handler can call every list in the same way.
#define ZDA_GET(C, f) [](C* o, std::uint32_t i) { return o->f(i, false); }

// Empty versions of the three functions. A caller can call values, refs and children on any Own,
// and a specialisation writes down just those it needs; its own function hides the empty one.
struct NoOwn {
    template <class F, class C>
    static void values(F&, C*)
    {
    }
    template <class F, class C>
    static void refs(F&, C*)
    {
    }
    template <class F, class C>
    static void children(F&, C*)
    {
    }
};

// Used for a class without a specialisation. A class that is put into the level list but gets no
// Own still compiles, and its level then adds nothing to the files, so a new class needs both.
template <class C>
struct Own : NoOwn {
};

// The root level, whose two flags every model object carries. The managers are outside this chain
// and have neither.
template <>
struct Own<ZdaArchiveBase> : NoOwn {
    template <class F>
    static void values(F& f, ZdaArchiveBase* o)
    {
        // This field gets no getter and setter, unlike its neighbours: the handler works on the
        // object itself.
        f.changed("changed", o);
        // List entries do not show up here as deleted, since ZDA_NUM and ZDA_GET leave such
        // entries out. The flag matters for an object that is not reached through a list, such as
        // the root of a file.
        f.boolean("deleted", o, &ZdaArchiveBase::isDeleted, &ZdaArchiveBase::setDeleted);
    }
};

// Only classes whose chain passes through this level have a persistentID. ZdaServer and
// ZdaAccessModeSet, for example, stand directly on ZdaArchiveBase and are written without one.
template <>
struct Own<ZdaArchivePersistent> : NoOwn {
    template <class F>
    static void values(F& f, ZdaArchivePersistent* o)
    {
        f.int64("persistentID", o, &ZdaArchivePersistent::getPersistentID,
                &ZdaArchivePersistent::setPersistentID);
    }
};

// Name and description of both single and composed archives, which stand on this level.
template <>
struct Own<ZdaArchive> : NoOwn {
    template <class F>
    static void values(F& f, ZdaArchive* o)
    {
        f.text("name", o, &ZdaArchive::getName, &ZdaArchive::setName);
        f.text("description", o, &ZdaArchive::getDescription, &ZdaArchive::setDescription);
    }
};

template <>
struct Own<ZdaSingleArchive> : NoOwn {
    template <class F>
    static void refs(F& f, ZdaSingleArchive* o)
    {
        // The class given here is the base of the area classes, so the reference can lead to a
        // single area as well as to a composed one. Owned means that the archive takes over the
        // object the reader hands to the setter.
        XMLKIT_SINGLE(f, ZdaAreaOfInterest, "refAreaOfInterest", H::Owned, o,
                      &ZdaSingleArchive::getAreaOfInterest, &ZdaSingleArchive::setAreaOfInterest);
        // A list needs four things: the count and the member for writing, the add function for
        // reading, and the class its entries must have.
        XMLKIT_LIST(f, ZdaOptionalClientReferenceSystem, "refOptionalClientReferenceSystems",
                    H::Owned, o, ZDA_NUM(ZdaSingleArchive, numOptionalClientReferenceSystems),
                    ZDA_GET(ZdaSingleArchive, getOptionalClientReferenceSystem),
                    &ZdaSingleArchive::addOptionalClientReferenceSystem);
        XMLKIT_SINGLE(f, ZdaStorageCoordinateSystem, "refStorageCoordinateSystem", H::Owned, o,
                      &ZdaSingleArchive::getStorageCoordinateSystem,
                      &ZdaSingleArchive::setStorageCoordinateSystem);
    }
    // Names the same three members as refs, in the same order. A member added to refs alone would
    // be referred to here without its element being nested in the archive.
    template <class F>
    static void children(F& f, ZdaSingleArchive* o)
    {
        f.child(o->getAreaOfInterest());
        f.list(o, ZDA_NUM(ZdaSingleArchive, numOptionalClientReferenceSystems),
               ZDA_GET(ZdaSingleArchive, getOptionalClientReferenceSystem));
        f.child(o->getStorageCoordinateSystem());
    }
};

// The member archives are Shared, not Owned, and there is no children function: this level writes
// the identifiers of its archives but does not nest their elements. The entries must be single
// archives, so a composed archive cannot contain another composed one.
template <>
struct Own<ZdaComposedArchive> : NoOwn {
    template <class F>
    static void refs(F& f, ZdaComposedArchive* o)
    {
        XMLKIT_LIST(f, ZdaSingleArchive, "refArchives", H::Shared, o,
                    ZDA_NUM(ZdaComposedArchive, numArchives), ZDA_GET(ZdaComposedArchive, getArchive),
                    &ZdaComposedArchive::addArchive);
    }
};

// Adds to the single archive what a private archive has: three flags, a resolution, its portals
// and its type catalogue. The areas and coordinate systems come from the ZdaSingleArchive level
// and must not be repeated here, or they would be handed over twice.
template <>
struct Own<ZdaPrivateArchive> : NoOwn {
    template <class F>
    static void values(F& f, ZdaPrivateArchive* o)
    {
        using A = ZdaPrivateArchive;
        f.boolean("boundaryDefined", o, &A::isBoundaryDefined, &A::setBoundaryDefined);
        f.boolean("typeCatalogDefined", o, &A::isTypeCatalogDefined, &A::setTypeCatalogDefined);
        f.boolean("madeAvailable", o, &A::isMadeAvailable, &A::setMadeAvailable);
        f.real("resolution", o, &A::getResolution, &A::setResolution);
    }
    template <class F>
    static void refs(F& f, ZdaPrivateArchive* o)
    {
        XMLKIT_LIST(f, ZdaPortal, "refPortals", H::Owned, o, ZDA_NUM(ZdaPrivateArchive, numPortals),
                    ZDA_GET(ZdaPrivateArchive, getPortal), &ZdaPrivateArchive::addPortal);
        XMLKIT_SINGLE(f, ZdaTypeCatalog, "refTypeCatalog", H::Owned, o,
                      &ZdaPrivateArchive::getTypeCatalog, &ZdaPrivateArchive::setTypeCatalog);
    }
    // Portals come before the type catalogue, as in refs. Each portal brings its permissions along
    // through its own level.
    template <class F>
    static void children(F& f, ZdaPrivateArchive* o)
    {
        f.list(o, ZDA_NUM(ZdaPrivateArchive, numPortals), ZDA_GET(ZdaPrivateArchive, getPortal));
        f.child(o->getTypeCatalog());
    }
};

// The counterpart of ZdaPrivateArchive on the same base: it has flags, a note and permissions, but
// neither portals nor a type catalogue.
template <>
struct Own<ZdaAvailableArchive> : NoOwn {
    template <class F>
    static void values(F& f, ZdaAvailableArchive* o)
    {
        using A = ZdaAvailableArchive;
        f.boolean("newArchive", o, &A::isNewArchive, &A::setNewArchive);
        f.boolean("changedArchive", o, &A::isChangedArchive, &A::setChangedArchive);
        f.boolean("accessible", o, &A::isAccessible, &A::setAccessible);
        f.text("note", o, &A::getNote, &A::setNote);
    }
    template <class F>
    static void refs(F& f, ZdaAvailableArchive* o)
    {
        // The permissions are access codes owned by the archive. ZdaPortal uses the same attribute
        // name for its own list.
        XMLKIT_LIST(f, ZdaAccessCode, "refPermissions", H::Owned, o,
                    ZDA_NUM(ZdaAvailableArchive, numPermissions),
                    ZDA_GET(ZdaAvailableArchive, getPermission), &ZdaAvailableArchive::addPermission);
    }
    template <class F>
    static void children(F& f, ZdaAvailableArchive* o)
    {
        f.list(o, ZDA_NUM(ZdaAvailableArchive, numPermissions),
               ZDA_GET(ZdaAvailableArchive, getPermission));
    }
};

// A portal stands on ZdaArchivePersistent and not on ZdaArchive, so name and description are not
// inherited and have to be told here.
template <>
struct Own<ZdaPortal> : NoOwn {
    template <class F>
    static void values(F& f, ZdaPortal* o)
    {
        f.text("name", o, &ZdaPortal::getName, &ZdaPortal::setName);
        f.text("description", o, &ZdaPortal::getDescription, &ZdaPortal::setDescription);
        f.boolean("accessible", o, &ZdaPortal::isAccessible, &ZdaPortal::setAccessible);
    }
    template <class F>
    static void refs(F& f, ZdaPortal* o)
    {
        XMLKIT_LIST(f, ZdaAccessCode, "refPermissions", H::Owned, o, ZDA_NUM(ZdaPortal, numPermissions),
                    ZDA_GET(ZdaPortal, getPermission), &ZdaPortal::addPermission);
    }
    template <class F>
    static void children(F& f, ZdaPortal* o)
    {
        f.list(o, ZDA_NUM(ZdaPortal, numPermissions), ZDA_GET(ZdaPortal, getPermission));
    }
};

// As with the portal, name and description are told here because ZdaArchive is not in the chain of
// this class.
template <>
struct Own<ZdaTypeCatalog> : NoOwn {
    template <class F>
    static void values(F& f, ZdaTypeCatalog* o)
    {
        f.text("name", o, &ZdaTypeCatalog::getName, &ZdaTypeCatalog::setName);
        f.text("description", o, &ZdaTypeCatalog::getDescription, &ZdaTypeCatalog::setDescription);
    }
};

// The vertical datum follows the coordinate system, so that it is not lost.
template <>
struct Own<ZdaStorageCoordinateSystem> : NoOwn {
    template <class F>
    static void values(F& f, ZdaStorageCoordinateSystem* o)
    {
        using S = ZdaStorageCoordinateSystem;
        // This class stands directly on ZdaArchiveBase and so has no persistentID, unlike the
        // optional client system below, which also has a coordsys.
        f.int32("coordsys", o, &S::getCoordsys, &S::setCoordsys);
        f.text("verticalDatum", o, &S::getVerticalDatum, &S::setVerticalDatum);
    }
};

template <>
struct Own<ZdaOptionalClientReferenceSystem> : NoOwn {
    template <class F>
    static void values(F& f, ZdaOptionalClientReferenceSystem* o)
    {
        using S = ZdaOptionalClientReferenceSystem;
        f.int32("coordsys", o, &S::getCoordsys, &S::setCoordsys);
        f.boolean("editable", o, &S::isEditable, &S::setEditable);
    }
};

// The name is common to both kinds of area; the levels above add either a list of parts or a
// query.
template <>
struct Own<ZdaAreaOfInterest> : NoOwn {
    template <class F>
    static void values(F& f, ZdaAreaOfInterest* o)
    {
        f.text("name", o, &ZdaAreaOfInterest::getName, &ZdaAreaOfInterest::setName);
    }
};

// The parts must be single areas, so composed areas do not nest in one another: the tree of areas
// is at most two levels deep.
template <>
struct Own<ZdaComposedAreaOfInterest> : NoOwn {
    template <class F>
    static void refs(F& f, ZdaComposedAreaOfInterest* o)
    {
        XMLKIT_LIST(f, ZdaSingleAreaOfInterest, "refAreaOfInterests", H::Owned, o,
                    ZDA_NUM(ZdaComposedAreaOfInterest, numAreaOfInterests),
                    ZDA_GET(ZdaComposedAreaOfInterest, getAreaOfInterest),
                    &ZdaComposedAreaOfInterest::addAreaOfInterest);
    }
    template <class F>
    static void children(F& f, ZdaComposedAreaOfInterest* o)
    {
        f.list(o, ZDA_NUM(ZdaComposedAreaOfInterest, numAreaOfInterests),
               ZDA_GET(ZdaComposedAreaOfInterest, getAreaOfInterest));
    }
};

template <>
struct Own<ZdaSingleAreaOfInterest> : NoOwn {
    template <class F>
    static void refs(F& f, ZdaSingleAreaOfInterest* o)
    {
        // ZdiQuery is not in the level list above and has no Own here. This level tells only that
        // the area owns a query and that its element is nested in that of the area.
        XMLKIT_SINGLE(f, ZdiQuery, "refQuery", H::Owned, o, &ZdaSingleAreaOfInterest::getQuery,
                      &ZdaSingleAreaOfInterest::setQuery);
    }
    template <class F>
    static void children(F& f, ZdaSingleAreaOfInterest* o)
    {
        f.child(o->getQuery());
    }
};

// An access code owns its access mode outright; the mode is a reference of the file only
// (written where a set holds it, or with the remaining objects).
template <>
struct Own<ZdaAccessCode> : NoOwn {
    template <class F>
    static void values(F& f, ZdaAccessCode* o)
    {
        f.text("code", o, &ZdaAccessCode::getCode, &ZdaAccessCode::setCode);
    }
    template <class F>
    static void refs(F& f, ZdaAccessCode* o)
    {
        // The handler passes a plain pointer, but setAccessMode wants a unique_ptr, hence the
        // lambda. From this call on the access code frees the mode, which is why the reference is
        // marked Owned; nobody else may delete it.
        XMLKIT_SINGLE(f, ZdaAccessMode, "refAccessMode", H::Owned, o, &ZdaAccessCode::getAccessMode,
                      [](ZdaAccessCode* code, ZdaAccessMode* mode) {
                          code->setAccessMode(std::unique_ptr<ZdaAccessMode>(mode));
                      });
    }
};

template <>
struct Own<ZdaAccessMode> : NoOwn {
    template <class F>
    static void values(F& f, ZdaAccessMode* o)
    {
        f.int32("mode", o, &ZdaAccessMode::getMode, &ZdaAccessMode::setMode);
    }
};

// The set holds its modes as Counted, while an access code holds its mode as Owned. The set also
// nests the elements of its modes, which the access code does not do.
template <>
struct Own<ZdaAccessModeSet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdaAccessModeSet* o)
    {
        XMLKIT_LIST(f, ZdaAccessMode, "refAccessModes", H::Counted, o,
                    ZDA_NUM(ZdaAccessModeSet, numAccessModes), ZDA_GET(ZdaAccessModeSet, getAccessMode),
                    &ZdaAccessModeSet::addAccessMode);
    }
    template <class F>
    static void children(F& f, ZdaAccessModeSet* o)
    {
        f.list(o, ZDA_NUM(ZdaAccessModeSet, numAccessModes), ZDA_GET(ZdaAccessModeSet, getAccessMode));
    }
};

// A manager has no level below it, so this one reference to the private archive is its whole
// content. It carries no changed flag, deleted flag or persistentID.
template <>
struct Own<ZsaArchiveManager> : NoOwn {
    template <class F>
    static void refs(F& f, ZsaArchiveManager* o)
    {
        XMLKIT_SINGLE(f, ZdaPrivateArchive, "refPrivateArchive", H::Owned, o,
                      &ZsaArchiveManager::getPrivateArchive, &ZsaArchiveManager::setPrivateArchive);
    }
    template <class F>
    static void children(F& f, ZsaArchiveManager* o)
    {
        f.child(o->getPrivateArchive());
    }
};

// Built like the archive manager, with the set of access modes as its only content.
template <>
struct Own<ZsaAccessModeManager> : NoOwn {
    template <class F>
    static void refs(F& f, ZsaAccessModeManager* o)
    {
        XMLKIT_SINGLE(f, ZdaAccessModeSet, "refAccessModeSet", H::Owned, o,
                      &ZsaAccessModeManager::getAccessModeSet,
                      &ZsaAccessModeManager::setAccessModeSet);
    }
    template <class F>
    static void children(F& f, ZsaAccessModeManager* o)
    {
        f.child(o->getAccessModeSet());
    }
};

// Adds just the list of servers. Together with the levels of ZdaServer and ZdaPhysicalArchive this
// gives nested elements from the set down to the connect strings.
template <>
struct Own<ZdaServerSet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdaServerSet* o)
    {
        XMLKIT_LIST(f, ZdaServer, "refServers", H::Owned, o, ZDA_NUM(ZdaServerSet, numServers),
                    ZDA_GET(ZdaServerSet, getServer), &ZdaServerSet::addServer);
    }
    template <class F>
    static void children(F& f, ZdaServerSet* o)
    {
        f.list(o, ZDA_NUM(ZdaServerSet, numServers), ZDA_GET(ZdaServerSet, getServer));
    }
};

template <>
struct Own<ZdaServer> : NoOwn {
    template <class F>
    static void values(F& f, ZdaServer* o)
    {
        using S = ZdaServer;
        f.text("uuid", o, &S::getUuid, &S::setUuid);
        f.text("type", o, &S::getType, &S::setType);
        f.text("role", o, &S::getRole, &S::setRole);
        f.text("logicalName", o, &S::getLogicalName, &S::setLogicalName);
        // The getters of automaticStart and history have no "is" in their names, unlike that of
        // activate; all three return the plain flag.
        f.boolean("automaticStart", o, &S::automaticStart, &S::setAutomaticStart);
        f.boolean("history", o, &S::history, &S::setHistory);
        f.boolean("activate", o, &S::isActivate, &S::setActivate);
        // A text of the server itself. It has nothing to do with the ZdaAccessMode objects, which
        // are reached by reference.
        f.text("accessMode", o, &S::getAccessMode, &S::setAccessMode);
        f.text("interpreterName", o, &S::getInterpreterName, &S::setInterpreterName);
        f.int32("monitorMessageLevels", o, &S::getMonitorMessageLevels, &S::setMonitorMessageLevels);
        f.text("serverMessageLanguage", o, &S::getServerMessageLanguage,
               &S::setServerMessageLanguage);
        f.int32("logFileMessageLevels", o, &S::getLogFileMessageLevels, &S::setLogFileMessageLevels);
    }
    // The physical archive is a single reference and the connections are a list, all of them owned
    // by the server. children follows the same order.
    template <class F>
    static void refs(F& f, ZdaServer* o)
    {
        XMLKIT_SINGLE(f, ZdaPhysicalArchive, "refPhysicalArchive", H::Owned, o,
                      &ZdaServer::getPhysicalArchive, &ZdaServer::setPhysicalArchive);
        XMLKIT_LIST(f, ZdaDcfConnection, "refDcfConnections", H::Owned, o,
                    ZDA_NUM(ZdaServer, numDcfConnections), ZDA_GET(ZdaServer, getDcfConnection),
                    &ZdaServer::addDcfConnection);
    }
    template <class F>
    static void children(F& f, ZdaServer* o)
    {
        f.child(o->getPhysicalArchive());
        f.list(o, ZDA_NUM(ZdaServer, numDcfConnections), ZDA_GET(ZdaServer, getDcfConnection));
    }
};

template <>
struct Own<ZdaPhysicalArchive> : NoOwn {
    template <class F>
    static void values(F& f, ZdaPhysicalArchive* o)
    {
        f.text("mapperName", o, &ZdaPhysicalArchive::getMapperName, &ZdaPhysicalArchive::setMapperName);
    }
    template <class F>
    static void refs(F& f, ZdaPhysicalArchive* o)
    {
        // The attribute name is in the singular, but it holds a list of identifiers. The spelling
        // is part of the file format, so changing it would cut off existing files.
        XMLKIT_LIST(f, ZdaConnectString, "refConnectString", H::Owned, o,
                    ZDA_NUM(ZdaPhysicalArchive, numConnectString),
                    ZDA_GET(ZdaPhysicalArchive, getConnectStringByIndex),
                    &ZdaPhysicalArchive::addConnectString);
    }
    template <class F>
    static void children(F& f, ZdaPhysicalArchive* o)
    {
        f.list(o, ZDA_NUM(ZdaPhysicalArchive, numConnectString),
               ZDA_GET(ZdaPhysicalArchive, getConnectStringByIndex));
    }
};

// A connection consists of plain values only, so refs and children stay the empty ones of NoOwn.
template <>
struct Own<ZdaDcfConnection> : NoOwn {
    template <class F>
    static void values(F& f, ZdaDcfConnection* o)
    {
        f.text("hostName", o, &ZdaDcfConnection::getHostName, &ZdaDcfConnection::setHostName);
        f.int32("portNumber", o, &ZdaDcfConnection::getPortNumber, &ZdaDcfConnection::setPortNumber);
    }
};

// The value of a connect string that holds a password is not put into files: it is written
// empty. The reader takes whatever value a file holds.
inline bool holdsPassword(const ZdaConnectString* c)
{
    // Both password types have to be named here. A new type whose value is a password must be
    // added too, or its value would be written in clear text.
    return c->getType() == _CONNECTSTRING_PASSWORD || c->getType() == _CONNECTSTRING_SYSTEM_PASSWORD;
}

template <>
struct Own<ZdaConnectString> : NoOwn {
    template <class F>
    static void values(F& f, ZdaConnectString* o)
    {
        // The attribute is still written for a password, with an empty value. A connect string of
        // type _CONNECTSTRING_PASSWORD with the value "abc" gives value="" and keeps its type, so
        // after reading back the entry is there but the password has to be set again.
        f.text(
            "value", o,
            [](ZdaConnectString* c) { return holdsPassword(c) ? std::string() : c->getValue(); },
            &ZdaConnectString::setValue);
        // The type goes into the file as the number of its enum value. Renumbering
        // ConnectStringType would therefore change the meaning of existing files. The lambdas are
        // needed to convert between the enum and the 32-bit number the handler works with.
        f.int32(
            "type", o, [](ZdaConnectString* c) { return static_cast<std::int32_t>(c->getType()); },
            [](ZdaConnectString* c, std::int32_t type) {
                c->setType(static_cast<ConnectStringType>(type));
            });
    }
};

} // namespace zdaarchivexml
