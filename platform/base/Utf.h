#pragma once
// Conversions between UTF-8 and UTF-16 for texts of our own (file names, log
// lines). Ill-formed input becomes U+FFFD; nothing is dropped silently.
#include <string>
#include <string_view>

#include "platform_base_export.h"

namespace plat {

PLATFORM_BASE_EXPORT std::u16string fromUtf8(std::string_view text);
PLATFORM_BASE_EXPORT std::string toUtf8(std::u16string_view text);

} // namespace plat
