/*
 * Defines the visitor interface's virtual destructor outside the header, in one translation unit.
 */
#include "ZdvPortalVisitor.h"

ZdvPortalVisitor::~ZdvPortalVisitor() = default;
