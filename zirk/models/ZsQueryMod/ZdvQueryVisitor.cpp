/*
 * Gives the abstract visitor its one out-of-line definition, the defaulted virtual destructor.
 */
#include "ZdvQueryVisitor.h"

ZdvQueryVisitor::~ZdvQueryVisitor() = default;
