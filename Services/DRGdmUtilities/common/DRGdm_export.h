#pragma once
// Export macro of the utilities' shared library, which is built with hidden visibility.
#ifndef DRGDM_EXPORT
#define DRGDM_EXPORT __attribute__((visibility("default")))
#endif
