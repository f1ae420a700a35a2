#pragma once
// The class list of ZsActionMod: every class that has a visit operation of its own, in
// the order of the visit operations of ZdvActionVisitor. ZDI_ACTION_CLASSES(X) applies X
// to each class name; the visitor interface and the forward declarations below are made
// from it. A new class is added here at its place in the visitor order.
//
// Two classes have no visit operation of their own: a lock is visited as a feature
// action and an archive-log action as an action.

#define ZDI_ACTION_CLASSES(X) \
    X(ZdiModify) \
    X(ZdiActionSequence) \
    X(ZdiReplaceArchiveHeading) \
    X(ZdiReindex) \
    X(ZdiSelectionSet) \
    X(ZdiErase) \
    X(ZdiExecuteAction) \
    X(ZdiCompositeSelectionSet) \
    X(ZdiCreate) \
    X(ZdiReplaceType) \
    X(ZdiFeatureSet) \
    X(ZdiReplace) \
    X(ZdiCreateType) \
    X(ZdiEraseNotification) \
    X(ZdiSetAction) \
    X(ZdiEraseType) \
    X(ZdiUnlock) \
    X(ZdiFeatureAction) \
    X(ZdiServerState) \
    X(ZdiQuerySet) \
    X(ZdiAction) \
    X(ZdiActionBase) \
    X(ZdiModifyAction)

#define ZDI_DECLARE_ACTION_CLASS(Class) class Class;
ZDI_ACTION_CLASSES(ZDI_DECLARE_ACTION_CLASS)
#undef ZDI_DECLARE_ACTION_CLASS

class ZdiLock;
class ZdiInsertArchiveLogAction;
