#pragma once
// The visitor interface of the archive model: one visit operation per class, in the
// order of ZsArchiveClasses.h. accept calls the operation of its own class only;
// walking the children is the visitor's work.
#include "ZsArchiveClasses.h"
#include "ZsArchiveMod_export.h"

class ZSARCHIVEMOD_EXPORT ZdvArchiveVisitor {
public:
    ZdvArchiveVisitor() = default;
    ZdvArchiveVisitor(const ZdvArchiveVisitor&) = default;
    ZdvArchiveVisitor& operator=(const ZdvArchiveVisitor&) = default;
    virtual ~ZdvArchiveVisitor();

#define ZDA_VISIT_OPERATION(Class) virtual void visit_##Class(Class* object) = 0;
    ZDA_ARCHIVE_CLASSES(ZDA_VISIT_OPERATION)
#undef ZDA_VISIT_OPERATION
};
