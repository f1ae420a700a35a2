/*
 * Maps action-model classes to the names, accessors and kinds of hold of their data, through
 * specialisations of Own. Each offers up to three static templates: values for plain fields, refs
 * for named references and children for the objects to be walked in turn. The handler passed in as
 * F decides what happens to a field; getter and setter are given together, so one description
 * serves both directions. A specialisation tells its own level only, and ZDI_ACTION_XML_LEVELS
 * names the level below. The historic flag of a ZdiModify, for instance, is found by going from
 * ZdiModify through ZdiFeatureAction to ZdiAction.
 */
#pragma once
// Inside the library: what each level of an action-model class holds in the model XML
// files, told once for the writer and the reader (see XMLModelKit.h), and the level chain.
#include <cstdint>

#include "XMLModelKit.h"
#include "ZdiActionSequence.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPersistentObject.h"
#include "ZdiQuery.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialReferenceSystem.h"

// LEVEL(Class, Below) for every class above the root, ROOT(Class) for the root, in the
// order of the visitor; the lock action, which has no visit operation, last.
#define ZDI_ACTION_XML_LEVELS(LEVEL, ROOT)                  \
    LEVEL(ZdiModify, ZdiFeatureAction)                      \
    LEVEL(ZdiActionSequence, ZdiActionBase)                 \
    LEVEL(ZdiReplaceArchiveHeading, ZdiReplace)             \
    LEVEL(ZdiReindex, ZdiFeatureAction)                     \
    LEVEL(ZdiSelectionSet, ZdiActionBase)                   \
    LEVEL(ZdiErase, ZdiSetAction)                           \
    LEVEL(ZdiExecuteAction, ZdiAction)                      \
    LEVEL(ZdiCompositeSelectionSet, ZdiSelectionSet)        \
    LEVEL(ZdiCreate, ZdiSetAction)                          \
    LEVEL(ZdiReplaceType, ZdiFeatureAction)                 \
    LEVEL(ZdiFeatureSet, ZdiSelectionSet)                   \
    LEVEL(ZdiReplace, ZdiFeatureAction)                     \
    LEVEL(ZdiCreateType, ZdiSetAction)                      \
    LEVEL(ZdiEraseNotification, ZdiSetAction)               \
    LEVEL(ZdiSetAction, ZdiAction)                          \
    LEVEL(ZdiEraseType, ZdiSetAction)                       \
    LEVEL(ZdiUnlock, ZdiFeatureAction)                      \
    LEVEL(ZdiFeatureAction, ZdiAction)                      \
    LEVEL(ZdiServerState, ZdiAction)                        \
    LEVEL(ZdiQuerySet, ZdiSelectionSet)                     \
    LEVEL(ZdiAction, ZdiActionBase)                         \
    ROOT(ZdiActionBase)                                     \
    LEVEL(ZdiModifyAction, ZdiActionBase)                   \
    LEVEL(ZdiLock, ZdiFeatureAction)

namespace zdiactionxml {

using H = XMLHold;

// Empty defaults for the three functions of a level. A specialisation that declares one of them
// hides only that one, so code can call all three on any class.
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

// Serves classes that add nothing of their own, such as ZdiLock. A class with data needs a
// specialisation that is visible before its first use; without one the code still compiles and the
// fields are silently left out.
template <class C>
struct Own : NoOwn {
};

// Applies to the classes that have ZdiAction on their chain, so they need not repeat historic or
// refGeodataSet.
template <>
struct Own<ZdiAction> : NoOwn {
    template <class F>
    static void values(F& f, ZdiAction* o)
    {
        f.boolean("historic", o, &ZdiAction::isHistoric, &ZdiAction::setHistoric);
    }
    template <class F>
    static void refs(F& f, ZdiAction* o)
    {
        // Shared, hence named as a reference but not passed on in children; in these
        // specialisations only Owned and Counted holds are.
        XMLKIT_SINGLE(f, ZdiGeodataSet, "refGeodataSet", H::Shared, o, &ZdiAction::getGeodataSet,
                      &ZdiAction::setGeodataSet);
    }
};

// Sits directly on ZdiActionBase and so gets nothing from the ZdiAction level, which is why
// refGeodataSet is listed again here.
template <>
struct Own<ZdiActionSequence> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiActionSequence* o)
    {
        using S = ZdiActionSequence;
        XMLKIT_SINGLE(f, ZdiGeodataSet, "refGeodataSet", H::Shared, o, &S::getGeodataSet,
                      &S::setGeodataSet);
        XMLKIT_LIST(f, ZdiAction, "refActions", H::Owned, o, &S::numActions, &S::getAction,
                    &S::addAction);
    }
    template <class F>
    static void children(F& f, ZdiActionSequence* o)
    {
        // The actions are Owned, so they are walked as well as referred to, through the same count
        // and getter as refActions.
        f.list(o, &ZdiActionSequence::numActions, &ZdiActionSequence::getAction);
    }
};

// The member sets are Shared, so they are listed without being passed on as children, unlike the
// one selection set that ZdiErase owns.
template <>
struct Own<ZdiCompositeSelectionSet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiCompositeSelectionSet* o)
    {
        using S = ZdiCompositeSelectionSet;
        XMLKIT_LIST(f, ZdiSelectionSet, "refSelectionSets", H::Shared, o, &S::numSelectionSets,
                    &S::getSelectionSet, &S::addSelectionSet);
    }
};

// Features are handled as ZdiPersistentObject, the element type that the refTypes lists further
// down use too.
template <>
struct Own<ZdiFeatureSet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiFeatureSet* o)
    {
        XMLKIT_LIST(f, ZdiPersistentObject, "refFeatures", H::Shared, o, &ZdiFeatureSet::numFeatures,
                    &ZdiFeatureSet::getFeature, &ZdiFeatureSet::addFeature);
    }
};

template <>
struct Own<ZdiQuerySet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiQuerySet* o)
    {
        // Owned, so the query has to appear in children below as well; the two entries must be
        // kept in step.
        XMLKIT_SINGLE(f, ZdiQuery, "refQuery", H::Owned, o, &ZdiQuerySet::getQuery, &ZdiQuerySet::setQuery);
    }
    template <class F>
    static void children(F& f, ZdiQuerySet* o)
    {
        f.child(o->getQuery());
    }
};

template <>
struct Own<ZdiCreate> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiCreate* o)
    {
        XMLKIT_LIST(f, ZdiPersistentObject, "refFeatures", H::Shared, o, &ZdiCreate::numFeatures,
                    &ZdiCreate::getFeature, &ZdiCreate::addFeature);
    }
};

template <>
struct Own<ZdiCreateType> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiCreateType* o)
    {
        XMLKIT_LIST(f, ZdiPersistentObject, "refTypes", H::Shared, o, &ZdiCreateType::numTypes,
                    &ZdiCreateType::getType, &ZdiCreateType::addType);
    }
};

template <>
struct Own<ZdiErase> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiErase* o)
    {
        XMLKIT_SINGLE(f, ZdiSelectionSet, "refSelectionSet", H::Owned, o, &ZdiErase::getSelectionSet,
                      &ZdiErase::setSelectionSet);
    }
    template <class F>
    static void children(F& f, ZdiErase* o)
    {
        f.child(o->getSelectionSet());
    }
};

// Holds a number rather than a reference, so refs and children stay the empty ones.
template <>
struct Own<ZdiEraseNotification> : NoOwn {
    template <class F>
    static void values(F& f, ZdiEraseNotification* o)
    {
        f.int64("id", o, &ZdiEraseNotification::getId, &ZdiEraseNotification::setId);
    }
};

// The level below is ZdiSetAction, not ZdiErase, so no selection set comes with it and the types
// are listed directly.
template <>
struct Own<ZdiEraseType> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiEraseType* o)
    {
        XMLKIT_LIST(f, ZdiPersistentObject, "refTypes", H::Shared, o, &ZdiEraseType::numTypes,
                    &ZdiEraseType::getType, &ZdiEraseType::addType);
    }
};

template <>
struct Own<ZdiExecuteAction> : NoOwn {
    template <class F>
    static void values(F& f, ZdiExecuteAction* o)
    {
        f.text("command", o, &ZdiExecuteAction::getCommand, &ZdiExecuteAction::setCommand);
    }
};

// The time of a server state follows its state, so that it is not lost.
template <>
struct Own<ZdiServerState> : NoOwn {
    template <class F>
    static void values(F& f, ZdiServerState* o)
    {
        f.int32("state", o, &ZdiServerState::getState, &ZdiServerState::setState);
        f.uint32("time", o, &ZdiServerState::getTime, &ZdiServerState::setTime);
    }
};

// The two references differ in hold: the selection set is Owned and appears in children, the
// modify action is Shared and does not.
template <>
struct Own<ZdiModify> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiModify* o)
    {
        XMLKIT_SINGLE(f, ZdiSelectionSet, "refSelectionSet", H::Owned, o, &ZdiModify::getSelectionSet,
                      &ZdiModify::setSelectionSet);
        XMLKIT_SINGLE(f, ZdiModifyAction, "refModifyAction", H::Shared, o, &ZdiModify::getModifyAction,
                      &ZdiModify::setModifyAction);
    }
    template <class F>
    static void children(F& f, ZdiModify* o)
    {
        f.child(o->getSelectionSet());
    }
};

template <>
struct Own<ZdiReindex> : NoOwn {
    template <class F>
    static void values(F& f, ZdiReindex* o)
    {
        f.real("gridSize", o, &ZdiReindex::getGridSize, &ZdiReindex::setGridSize);
        f.int32("numberOfLevels", o, &ZdiReindex::getNumberOfLevels, &ZdiReindex::setNumberOfLevels);
    }
    template <class F>
    static void refs(F& f, ZdiReindex* o)
    {
        XMLKIT_SINGLE(f, ZdiSpatialPropertyObject, "refExtremal", H::Counted, o,
                      &ZdiReindex::getExtremal, &ZdiReindex::setExtremal);
    }
    template <class F>
    static void children(F& f, ZdiReindex* o)
    {
        // The hold is Counted, neither Owned nor Shared, yet the object is walked as a child just
        // as the Owned ones are.
        f.child(o->getExtremal());
    }
};

// Also covers ZdiReplaceArchiveHeading, whose level below is this class; a field added here
// reaches both.
template <>
struct Own<ZdiReplace> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiReplace* o)
    {
        XMLKIT_LIST(f, ZdiPersistentObject, "refFeatures", H::Shared, o, &ZdiReplace::numFeatures,
                    &ZdiReplace::getFeature, &ZdiReplace::addFeature);
    }
};

// Built on ZdiFeatureAction, not on ZdiReplace, so refFeatures is not part of it.
template <>
struct Own<ZdiReplaceType> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiReplaceType* o)
    {
        XMLKIT_LIST(f, ZdiPersistentObject, "refTypes", H::Shared, o, &ZdiReplaceType::numTypes,
                    &ZdiReplaceType::getType, &ZdiReplaceType::addType);
    }
};

// Adds only the key, as a 64-bit integer; historic and refGeodataSet come from ZdiAction, two
// levels down the chain.
template <>
struct Own<ZdiUnlock> : NoOwn {
    template <class F>
    static void values(F& f, ZdiUnlock* o)
    {
        f.int64("unlockKey", o, &ZdiUnlock::getUnlockKey, &ZdiUnlock::setUnlockKey);
    }
};

} // namespace zdiactionxml
