#include "ZdvArchiveVisitor.h"

ZdvArchiveVisitor::~ZdvArchiveVisitor() = default;
