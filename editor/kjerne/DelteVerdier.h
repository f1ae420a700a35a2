#pragma once
// A value that one thread sets and others read (the settings that a module
// is handed): copies in and out under a short lock of its own, which is never
// held while anything else is done.
#include <mutex>
#include <utility>

template <class T>
class cDelt {
public:
    T Hent() const
    {
        std::lock_guard lock(laas_);
        return verdi_;
    }
    void Sett(T verdi)
    {
        std::lock_guard lock(laas_);
        verdi_ = std::move(verdi);
    }
    // Changes the value in place under the lock (f must do nothing else).
    template <class F>
    void Endre(F&& f)
    {
        std::lock_guard lock(laas_);
        std::forward<F>(f)(verdi_);
    }

private:
    mutable std::mutex laas_;
    T verdi_{};
};
