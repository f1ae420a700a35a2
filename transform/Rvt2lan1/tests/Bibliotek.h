/*
 * Ties a dlopen handle to an object's lifetime: the constructor loads the library or throws,
 * entries are looked up by name while the object lives, and the destructor gives the handle back.
 * Pointers fetched from it must not be used after that.
 */
#pragma once
// A library loaded by its absolute path, as the callers load it.
#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace rvt::test {

class Bibliotek {
public:
    explicit Bibliotek(const std::filesystem::path& sti) : sti_(sti)
    {
        handle_ = ::dlopen(sti.c_str(), RTLD_NOW | RTLD_LOCAL);
        // Throwing here skips the destructor, so dlclose is not called with a null handle.
        if (handle_ == nullptr)
            throw std::runtime_error(std::string("cannot load ") + sti.string() + ": " + ::dlerror());
    }
    ~Bibliotek() { ::dlclose(handle_); }
    Bibliotek(const Bibliotek&) = delete;
    Bibliotek& operator=(const Bibliotek&) = delete;

    void* symbol(const char* navn) const { return ::dlsym(handle_, navn); }
    template <class Fn> Fn* funksjon(const char* navn) const
    {
        void* s = symbol(navn);
        if (s == nullptr)
            throw std::runtime_error(std::string("missing entry ") + navn);
        // The cast checks nothing: Fn must match the entry's real signature.
        return reinterpret_cast<Fn*>(s);
    }
    const std::filesystem::path& sti() const { return sti_; }

private:
    std::filesystem::path sti_;
    void* handle_ = nullptr;
};

} // namespace rvt::test
