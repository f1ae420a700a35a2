/*
 * Defines the destructor here, which anchors the vtable in this library.
 */
#include "ZdvGeodataVisitor.h"

ZdvGeodataVisitor::~ZdvGeodataVisitor() = default;
