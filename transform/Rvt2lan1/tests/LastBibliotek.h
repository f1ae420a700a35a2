#pragma once
// A library loaded by name from its folder, as the callers load it, and its
// entries looked up by their exported names.
#include <memory>
#include <stdexcept>
#include <string>

#include "DynLib.h"

namespace rvt::test {

inline std::unique_ptr<plat::DynLib> lastBibliotek(const std::filesystem::path& mappe, std::string_view navn)
{
    const std::filesystem::path sti = plat::DynLib::find(mappe, navn);
    std::string feil;
    auto bib = plat::DynLib::open(sti, &feil);
    if (!bib)
        throw std::runtime_error("cannot load " + std::string(navn) + " from " + mappe.string() + ": " + feil);
    return bib;
}

template <class Fn> Fn* inngang(const plat::DynLib& bib, const char* navn)
{
    auto* fn = bib.function<Fn*>(navn);
    if (fn == nullptr)
        throw std::runtime_error(std::string("missing entry ") + navn);
    return fn;
}

} // namespace rvt::test
