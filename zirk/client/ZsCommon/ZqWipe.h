#pragma once
// Clearing of buffers that held a password or an identity, so that the secret
// does not linger in freed memory.
#include <string>

#include "ZsCommon_export.h"

namespace zq {

// Overwrites the whole buffer of text (also the part beyond its size) with
// zeros in a way the compiler keeps, then empties it.
ZSCOMMON_EXPORT void wipe(std::string& text) noexcept;

// A string that is wiped when it goes out of scope.
class WipedString {
public:
    WipedString() = default;
    explicit WipedString(std::string text) : text_(std::move(text)) {}
    WipedString(const WipedString&) = delete;
    WipedString& operator=(const WipedString&) = delete;
    ~WipedString() { wipe(text_); }

    std::string& get() { return text_; }
    const std::string& get() const { return text_; }

private:
    std::string text_;
};

} // namespace zq
