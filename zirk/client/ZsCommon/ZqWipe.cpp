#include "ZqWipe.h"

#include <cstring>

namespace zq {

void wipe(std::string& text) noexcept
{
    // Grow to the capacity first (no reallocation) so that bytes left behind by
    // an earlier, longer content are covered too.
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size());
    text.clear();
}

} // namespace zq
