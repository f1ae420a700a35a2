/*
 * Loads a shared library by absolute path and keeps it loaded for as long as the object lives. A
 * bare name first goes through find to become a path, open loads it, and symbol looks names up in
 * the handle. The destructor closes that handle, so no pointer got from symbol may be used after
 * it.
 */
#include "DynLib.h"

#include <system_error>
#include <vector>

#include <dlfcn.h>

namespace fs = std::filesystem;

namespace plat {

std::unique_ptr<DynLib> DynLib::open(const fs::path& absolutePath, std::string* error) {
    const auto fail = [&](std::string reason) -> std::unique_ptr<DynLib> {
        if (error)
            *error = std::move(reason);
        return nullptr;
    };
    // A relative name would go through the search order or the working folder.
    if (!absolutePath.is_absolute())
        return fail("not an absolute path: " + absolutePath.string());
    // RTLD_NOW makes an unresolved function fail the load here instead of at its first call.
    void* handle = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        return fail(why ? why : "cannot load " + absolutePath.string());
    }
    return std::unique_ptr<DynLib>(new DynLib(handle, absolutePath));
}

fs::path DynLib::find(const fs::path& folder, std::string_view name) {
    // A name, not a path: it must not lead out of the folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return {};
    const std::string n(name);
    // For "x.so" the order is libx.so.so, x.so.so, then x.so itself.
    std::vector<std::string> candidates{"lib" + n + ".so", n + ".so"};
    if (name.size() > 3 && name.substr(name.size() - 3) == ".so")
        candidates.push_back(n);
    for (const std::string& file : candidates) {
        std::error_code ec;
        fs::path p = folder / file;
        if (fs::is_regular_file(p, ec))
            return p;
    }
    return {};
}

DynLib::~DynLib() {
    if (handle_)
        ::dlclose(handle_);
}

void* DynLib::symbol(const char* name) const {
    return handle_ && name ? ::dlsym(handle_, name) : nullptr;
}

} // namespace plat
