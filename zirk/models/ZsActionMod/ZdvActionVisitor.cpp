/*
 * Gives the visitor interface its virtual destructor, defined once in the library.
 */
#include "ZdvActionVisitor.h"

ZdvActionVisitor::~ZdvActionVisitor() = default;
