#pragma once
// The class list of ZsPortalMod in the order of the visit operations of
// ZdvPortalVisitor, the four managers included. ZDP_PORTAL_CLASSES(X) applies X to each
// class name; the visitor interface and the forward declarations are made from it.

#define ZDP_PORTAL_CLASSES(X) \
    X(ZdpUser) \
    X(ZdpUserGroup) \
    X(ZdpSingleUser) \
    X(ZspUserManager) \
    X(ZdpUserSet) \
    X(ZspTaskManager) \
    X(ZdpTask) \
    X(ZdpComposedTask) \
    X(ZdpSingleTask) \
    X(ZdpTaskSet) \
    X(ZspPortalArchiveManager) \
    X(ZdaArchiveSet) \
    X(ZdpProfile) \
    X(ZdpCommonProfile) \
    X(ZdpUserProfile) \
    X(ZdpAccessModeConnection) \
    X(ZdpTaskAreaOfInterest) \
    X(ZdpOutlineMap) \
    X(ZspOutlineMapManager) \
    X(ZdpOutlineMapSet) \
    X(ZdpPortalBase) \
    X(ZdpPortalPersistent)

#define ZDP_DECLARE_CLASS(Class) class Class;
ZDP_PORTAL_CLASSES(ZDP_DECLARE_CLASS)
#undef ZDP_DECLARE_CLASS
