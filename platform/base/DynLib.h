#pragma once
// Shared libraries loaded by name (dlopen/dlsym), by absolute path only, never
// through the library search order.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform_base_export.h"

namespace plat {

class PLATFORM_BASE_EXPORT DynLib {
public:
    // Fails (null, reason in *error) for a relative path or a failed load.
    static std::unique_ptr<DynLib> open(const std::filesystem::path& absolutePath,
                                        std::string* error = nullptr);
    // The library "NAME" in a folder: lib<NAME>.so, then <NAME>.so, then NAME
    // itself when it already ends in .so. Empty when none is there.
    static std::filesystem::path find(const std::filesystem::path& folder,
                                      std::string_view name);
    ~DynLib();

    void* symbol(const char* name) const;
    template <class Fn> Fn function(const char* name) const {
        return reinterpret_cast<Fn>(symbol(name));
    }
    const std::filesystem::path& path() const { return path_; }

    DynLib(const DynLib&) = delete;
    DynLib& operator=(const DynLib&) = delete;

private:
    DynLib(void* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}
    void* handle_;
    std::filesystem::path path_;
};

} // namespace plat
