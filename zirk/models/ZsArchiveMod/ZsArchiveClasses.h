#pragma once
// The class list of ZsArchiveMod in the order of the visit operations of
// ZdvArchiveVisitor, the two managers included. ZDA_ARCHIVE_CLASSES(X) applies X to each
// class name; the visitor interface and the forward declarations are made from it.

#define ZDA_ARCHIVE_CLASSES(X) \
    X(ZdaArchive) \
    X(ZdaComposedArchive) \
    X(ZdaSingleArchive) \
    X(ZdaPrivateArchive) \
    X(ZdaAvailableArchive) \
    X(ZdaPortal) \
    X(ZdaTypeCatalog) \
    X(ZdaStorageCoordinateSystem) \
    X(ZdaOptionalClientReferenceSystem) \
    X(ZdaAreaOfInterest) \
    X(ZdaComposedAreaOfInterest) \
    X(ZdaSingleAreaOfInterest) \
    X(ZdaAccessCode) \
    X(ZdaAccessMode) \
    X(ZdaAccessModeSet) \
    X(ZsaArchiveManager) \
    X(ZsaAccessModeManager) \
    X(ZdaServerSet) \
    X(ZdaServer) \
    X(ZdaPhysicalArchive) \
    X(ZdaDcfConnection) \
    X(ZdaConnectString) \
    X(ZdaArchiveBase) \
    X(ZdaArchivePersistent)

#define ZDA_DECLARE_CLASS(Class) class Class;
ZDA_ARCHIVE_CLASSES(ZDA_DECLARE_CLASS)
#undef ZDA_DECLARE_CLASS
