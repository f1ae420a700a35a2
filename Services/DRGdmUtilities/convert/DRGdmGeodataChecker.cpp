/*
 * Holds the one installed maker of geodata checkers and loads the validation library on demand
 * when there is none. makeGeodataChecker asks geodataCheckerMaker, which may trigger the load; the
 * library then registers itself through installGeodataChecker.
 */
#include "DRGdmGeodataChecker.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>

#include "ZdiConflict.h"

DRGdmGeodataChecker::DRGdmGeodataChecker() = default;
DRGdmGeodataChecker::~DRGdmGeodataChecker() = default;

namespace DRGDM {

namespace {

std::atomic<GeodataCheckerMaker>& installedMaker()
{
    // Created on the first call, so a maker installed while libraries are still being initialised
    // finds it ready.
    static std::atomic<GeodataCheckerMaker> maker{nullptr};
    return maker;
}

// The validation library beside this one, loaded for good; its load installs the maker.
void loadValidationLibrary()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&loadValidationLibrary), &info) == 0 || info.dli_fname == nullptr)
        return;
    const std::filesystem::path own(info.dli_fname);
    // A relative path would be resolved against the current directory, which need not be where
    // this library lies.
    if (!own.is_absolute())
        return;
    const std::filesystem::path library = own.parent_path() / "libZsValidation.so";
    (void)dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

} // namespace

GeodataCheckerMaker installGeodataChecker(GeodataCheckerMaker maker)
{
    return installedMaker().exchange(maker);
}

GeodataCheckerMaker geodataCheckerMaker()
{
    if (installedMaker().load() == nullptr)
        loadValidationLibrary();
    // Read again, because the load may just have set it.
    return installedMaker().load();
}

std::unique_ptr<DRGdmGeodataChecker> makeGeodataChecker(ZdiConflictSet* conflicts)
{
    if (const GeodataCheckerMaker maker = geodataCheckerMaker())
        return maker();
    if (conflicts != nullptr)
        conflicts->addConflict(new ZdiConflict("Valideringsbiblioteket (libZsValidation.so) kunne ikke lastes.", 20, 0));
    return nullptr;
}

} // namespace DRGDM
