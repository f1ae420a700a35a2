#pragma once
// The class list of ZsNameMod in the order of the visit operations of ZdvNameVisitor.
// ZDC_NAME_CLASSES(X) applies X to each class name; the visitor interface and the
// forward declarations are made from it.

#define ZDC_NAME_CLASSES(X) \
    X(ZdiNameBase) \
    X(ZdcNameObject) \
    X(ZdcNameObjectSet) \
    X(ZscClientManager)

#define ZDC_DECLARE_CLASS(Class) class Class;
ZDC_NAME_CLASSES(ZDC_DECLARE_CLASS)
#undef ZDC_DECLARE_CLASS
