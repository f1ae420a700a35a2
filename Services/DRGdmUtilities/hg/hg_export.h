#pragma once
// Export macro of the planar geometry values. They are built as a static
// library with hidden visibility and later taken into the utilities' shared
// library, which may define HG_EXPORT itself before this header is seen.
#ifndef HG_EXPORT
#define HG_EXPORT __attribute__((visibility("default")))
#endif
