#pragma once
// ZsTreeViewer: a diagnostic viewer that shows model objects of the server
// dialogue and of the geodata model as trees of text items.
//
// The Show renderers fill a tree widget: each adds its items as the last
// children of parent (null: the tree's top level). They only read the model.
//
// ShowInDialog opens a modal dialog on one object. The window form shows it at
// once; the switch form first reads the client's Diagnostics value
// "ShowDataInDialog_<name>": "TRUE" (any case) opens the dialog, any other
// text except "FALSE" is taken as a file into which the object is written as
// XML, and no value means off. An empty name counts as "TRUE"; force skips the
// read and opens the dialog. The viewer neither keeps nor frees the object.
// Callable from any thread: the dialog runs on the UI thread while the caller
// waits; without a widget application nothing is shown.
//
// This header needs no Qt: libraries without a user interface may call the
// switch form.
#include "ZsTreeViewer_export.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class ZdaAccessCode;
class ZdaAreaOfInterest;
class ZdaPortal;
class ZdaPrivateArchive;
class ZdiActionSequence;
class ZdiComplexTransaction;
class ZdiComposedTypeRegistry;
class ZdiConflictSet;
class ZdiGeodataSet;
class ZdiListAttribute;
class ZdiQuery;
class ZdiRequest;
class ZdiResult;

ZSTREEVIEWER_EXPORT void Show(const ZdiActionSequence* sequence, QTreeWidget& tree, QTreeWidgetItem* parent);
ZSTREEVIEWER_EXPORT void Show(const ZdiComplexTransaction* transaction, QTreeWidget& tree, QTreeWidgetItem* parent);
ZSTREEVIEWER_EXPORT void Show(const ZdiConflictSet* conflicts, QTreeWidget& tree, QTreeWidgetItem* parent);
ZSTREEVIEWER_EXPORT void Show(const ZdiGeodataSet* set, QTreeWidget& tree, QTreeWidgetItem* parent);
// The attribute must not be null.
ZSTREEVIEWER_EXPORT void Show(const ZdiListAttribute* attribute, QTreeWidget& tree, QTreeWidgetItem* parent);
// A null query adds the item "No Query".
ZSTREEVIEWER_EXPORT void Show(const ZdiQuery* query, QTreeWidget& tree, QTreeWidgetItem* parent);
ZSTREEVIEWER_EXPORT void Show(const ZdiRequest* request, QTreeWidget& tree, QTreeWidgetItem* parent);
ZSTREEVIEWER_EXPORT void Show(const ZdiResult* result, QTreeWidget& tree, QTreeWidgetItem* parent);
// With a null parent the registry goes under a new top-level item "TypeRegistry".
ZSTREEVIEWER_EXPORT void Show(const ZdiComposedTypeRegistry* registry, QTreeWidget& tree, QTreeWidgetItem* parent);
// Access codes, portals and private archives must not be null.
ZSTREEVIEWER_EXPORT void Show(const ZdaAccessCode* code, QTreeWidget& tree, QTreeWidgetItem* parent);
ZSTREEVIEWER_EXPORT void Show(const ZdaPortal* portal, QTreeWidget& tree, QTreeWidgetItem* parent);
ZSTREEVIEWER_EXPORT void Show(const ZdaAreaOfInterest* area, QTreeWidget& tree, QTreeWidgetItem* parent);
ZSTREEVIEWER_EXPORT void Show(const ZdaPrivateArchive* archive, QTreeWidget& tree, QTreeWidgetItem* parent);

// The window form: the dialog owned by parent (null: none), titled caption
// (null keeps "GeoData").
ZSTREEVIEWER_EXPORT void ShowInDialog(QWidget* parent, const ZdiGeodataSet* object, const char* caption);
ZSTREEVIEWER_EXPORT void ShowInDialog(QWidget* parent, const ZdiComposedTypeRegistry* object, const char* caption);
ZSTREEVIEWER_EXPORT void ShowInDialog(QWidget* parent, const ZdiListAttribute* object, const char* caption);
ZSTREEVIEWER_EXPORT void ShowInDialog(QWidget* parent, const ZdiRequest* object, const char* caption);
ZSTREEVIEWER_EXPORT void ShowInDialog(QWidget* parent, const ZdiResult* object, const char* caption);
ZSTREEVIEWER_EXPORT void ShowInDialog(QWidget* parent, const ZdiActionSequence* object, const char* caption);
ZSTREEVIEWER_EXPORT void ShowInDialog(QWidget* parent, const ZdaPrivateArchive* object, const char* caption);
ZSTREEVIEWER_EXPORT void ShowInDialog(QWidget* parent, const ZdiComplexTransaction* object, const char* caption);
ZSTREEVIEWER_EXPORT void ShowInDialog(QWidget* parent, const ZdiConflictSet* object, const char* caption);

// The switch form. A complex transaction is never written; a conflict set
// ignores name and force and always opens the dialog.
ZSTREEVIEWER_EXPORT void ShowInDialog(const ZdiGeodataSet* object, const char* caption, const char* name, bool force);
ZSTREEVIEWER_EXPORT void ShowInDialog(const ZdiComposedTypeRegistry* object, const char* caption, const char* name,
                                      bool force);
ZSTREEVIEWER_EXPORT void ShowInDialog(const ZdiListAttribute* object, const char* caption, const char* name, bool force);
ZSTREEVIEWER_EXPORT void ShowInDialog(const ZdiRequest* object, const char* caption, const char* name, bool force);
ZSTREEVIEWER_EXPORT void ShowInDialog(const ZdiResult* object, const char* caption, const char* name, bool force);
ZSTREEVIEWER_EXPORT void ShowInDialog(const ZdiActionSequence* object, const char* caption, const char* name,
                                      bool force);
ZSTREEVIEWER_EXPORT void ShowInDialog(const ZdaPrivateArchive* object, const char* caption, const char* name,
                                      bool force);
ZSTREEVIEWER_EXPORT void ShowInDialog(const ZdiComplexTransaction* object, const char* caption, const char* name,
                                      bool force);
ZSTREEVIEWER_EXPORT void ShowInDialog(const ZdiConflictSet* object, const char* caption, const char* name, bool force);

// Lets the user pick a query-model XML file and shows the result (or request
// or conflict set) it holds.
ZSTREEVIEWER_EXPORT void SelectAndShowXml();
