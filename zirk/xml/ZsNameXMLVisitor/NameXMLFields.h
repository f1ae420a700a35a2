#pragma once
// Inside the library: what each level of a name-model class holds in the model XML files,
// told once for the writer and the reader (see XMLModelKit.h), and the level chain.
#include "XMLModelKit.h"
#include "ZdcNameObject.h"
#include "ZscClientManager.h"

// LEVEL(Class, Below) for every class above the root, ROOT(Class) for the root and for the
// client manager, which is no model object, in the order of the visitor.
#define ZDC_NAME_XML_LEVELS(LEVEL, ROOT)        \
    ROOT(ZdiNameBase)                           \
    LEVEL(ZdcNameObject, ZdiNameBase)           \
    LEVEL(ZdcNameObjectSet, ZdiNameBase)        \
    ROOT(ZscClientManager)

namespace zdcnamexml {

using H = XMLHold;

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

template <class C>
struct Own : NoOwn {
};

template <>
struct Own<ZdcNameObject> : NoOwn {
    template <class F>
    static void values(F& f, ZdcNameObject* o)
    {
        f.text("serverName", o, &ZdcNameObject::getServerName, &ZdcNameObject::setServerName);
        f.text("IPaddress", o, &ZdcNameObject::getIPaddress, &ZdcNameObject::setIPaddress);
        f.int32("port", o, &ZdcNameObject::getPort, &ZdcNameObject::setPort);
        f.text("description", o, &ZdcNameObject::getDescription, &ZdcNameObject::setDescription);
    }
};

template <>
struct Own<ZdcNameObjectSet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdcNameObjectSet* o)
    {
        XMLKIT_LIST(f, ZdcNameObject, "refNameObjects", H::Owned, o,
                    &ZdcNameObjectSet::numNameObjects, &ZdcNameObjectSet::getNameObject,
                    &ZdcNameObjectSet::addNameObject);
    }
    template <class F>
    static void children(F& f, ZdcNameObjectSet* o)
    {
        f.list(o, &ZdcNameObjectSet::numNameObjects, &ZdcNameObjectSet::getNameObject);
    }
};

template <>
struct Own<ZscClientManager> : NoOwn {
    template <class F>
    static void refs(F& f, ZscClientManager* o)
    {
        XMLKIT_SINGLE(f, ZdcNameObjectSet, "refPersonalServerSet", H::Owned, o,
                      &ZscClientManager::getPersonalServerSet, &ZscClientManager::setPersonalServerSet);
        XMLKIT_SINGLE(f, ZdcNameObjectSet, "refCommonServerSet", H::Owned, o,
                      &ZscClientManager::getCommonServerSet, &ZscClientManager::setCommonServerSet);
    }
    template <class F>
    static void children(F& f, ZscClientManager* o)
    {
        f.child(o->getPersonalServerSet());
        f.child(o->getCommonServerSet());
    }
};

} // namespace zdcnamexml
