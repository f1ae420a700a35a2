/*
 * Gives the window interface's virtual destructor its single out-of-line definition.
 */
#include "CTbVindu.h"

CTbVindu::~CTbVindu() = default;
