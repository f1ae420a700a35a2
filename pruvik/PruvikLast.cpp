// The shared library's own unit; everything else comes from the core.
#include "Pruvik.h"
