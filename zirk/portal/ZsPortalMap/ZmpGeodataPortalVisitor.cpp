#include "ZmpGeodataPortalVisitor.h"

ZmpGeodataPortalVisitor::ZmpGeodataPortalVisitor() = default;

ZmpGeodataPortalVisitor::~ZmpGeodataPortalVisitor() = default;
