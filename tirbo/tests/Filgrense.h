#pragma once
// A file-size limit for this process while it lives, as a full disk gives
// it: writes beyond it fail (EFBIG) instead of ending the process. The
// tests' one guard, under the name the file base's tests know it by.
#include "FileSizeLimit.h"

namespace tirbotest {

using Filgrense = zs_test::FileSizeLimit;

} // namespace tirbotest
