#pragma once
// Export macro of the utilities library. Its parts are built as static libraries with
// hidden visibility and later taken into the one shared library, which may define
// DRGDM_EXPORT itself before this header is seen.
#ifndef DRGDM_EXPORT
#define DRGDM_EXPORT __attribute__((visibility("default")))
#endif
