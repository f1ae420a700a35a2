/*
 * Defines the visitor's virtual destructor, its one operation with a body.
 */
#include "ZdvNameVisitor.h"

ZdvNameVisitor::~ZdvNameVisitor() = default;
